/*
 * Rewrites the key name "Cmd" to "Ctrl" in displayed texts, by a whole-word search and replace
 * that macOS builds skip.
 */
#include "model/KeyNames.h"

namespace quillon
{
namespace
{
bool isWordCharacter(juce::juce_wchar c) { return juce::CharacterFunctions::isLetterOrDigit(c); }

juce::String replaceWord(const juce::String& text, const juce::String& word, const juce::String& replacement)
{
    juce::String result;
    int from = 0;
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(at + 1, word))
    {
        const int end = at + word.length();
        const bool startsWord = at == 0 || ! isWordCharacter(text[at - 1]);
        const bool endsWord = end >= text.length() || ! isWordCharacter(text[end]);
        // A rejected hit is not lost: its text is copied along with the next replacement or the
        // final remainder. "Cmd+Cmdx" becomes "Ctrl+Cmdx".
        if (! startsWord || ! endsWord || at < from)
            continue;
        result << text.substring(from, at) << replacement;
        from = end;
    }
    return result + text.substring(from);
}
} // namespace

juce::String withCtrlKeyNames(const juce::String& text)
{
    if (! text.containsIgnoreCase("cmd"))
        return text;
    // Both passes are case-sensitive, so "CMD" gets past the check above but stays as it is.
    return replaceWord(replaceWord(text, "Cmd", "Ctrl"), "cmd", "ctrl");
}

juce::String withPlatformKeyNames(const juce::String& text)
{
#if JUCE_MAC
    return text;
#else
    return withCtrlKeyNames(text);
#endif
}
} // namespace quillon
