/*
 * Constructs the processor under a message-thread lock that is released only once the constructor
 * has finished.
 */
#include "engine/processor/CreateProcessor.h"

#include "engine/processor/MessageThreadGuard.h"
#include "engine/processor/QuillonAudioProcessor.h"

std::unique_ptr<QuillonAudioProcessor> quillon::createProcessor()
{
    const MessageThreadLock messageThreadPaused;
    return std::make_unique<QuillonAudioProcessor>();
}
