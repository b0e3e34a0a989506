/*
 * Registers JUCE's formats first, then MP3 as a non-default format the manager owns.
 */
#include "support/SoundFormats.h"

#include "support/Mp3FileFormat.h"

namespace quillon::sample
{
void registerSoundFormats(juce::AudioFormatManager& formats)
{
    formats.registerBasicFormats();
    formats.registerFormat(new Mp3FileFormat(), false);
}
} // namespace quillon::sample
