/*
 * Turns an errno value into a short reason that fits at the end of a sentence: listed errors get
 * fixed wording, and others get the system's text reshaped to match.
 */
#include "support/FileFailureReason.h"

#include <cerrno>
#include <cstring>

namespace quillon::filefailure
{
juce::String reasonForErrno(int error)
{
    switch (error)
    {
        case ENOSPC: return "no space left on the disk";
#ifdef EDQUOT
        case EDQUOT: return "the disk quota is used up";
#endif
        case EFBIG: return "the file is larger than the system allows";
        case EACCES:
        case EPERM: return "permission denied";
        case EROFS: return "the disk is read-only";
        case ENAMETOOLONG: return "the name is too long";
        // When a file is being created, this means a folder on its path is missing, not the file
        // itself.
        case ENOENT: return "the folder does not exist";
        case ENOTDIR: return "a file stands where a folder should be";
        case EISDIR: return "a folder has that name";
        case EEXIST: return "something else is already there";
        case EIO: return "the disk reported an error";
        default: break;
    }
    // The system's own text, as a reason within a sentence.
    auto text = juce::String(std::strerror(error)).replace(":", " -");
    // Only the first letter changes, so "Text file busy" becomes "text file busy".
    return text.substring(0, 1).toLowerCase() + text.substring(1);
}
} // namespace quillon::filefailure
