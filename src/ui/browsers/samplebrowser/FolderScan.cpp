/*
 * Lists a folder's samples or subfolders and reads the samples' headers, asking shouldStop between
 * steps so that a long scan can be given up. Both listings go through listChildren() and differ in
 * what they look for and which files they keep. scanFolder() walks the sorted candidates and hands
 * the usable ones on in batches, so entries arrive in name order.
 */
#include "ui/browsers/samplebrowser/FolderScan.h"

#include <algorithm>

#include "engine/samples/TrackSampleAcceptance.h"

namespace quillon::samplebrowser
{
namespace
{
juce::Array<juce::File> listChildren(const juce::File& folder, int whatToLookFor,
                                     const std::function<bool()>& shouldStop,
                                     const std::function<bool(const juce::File&)>& keep)
{
    juce::Array<juce::File> found;
    if (! folder.isDirectory())
        return found;
    for (const auto& item :
         juce::RangedDirectoryIterator(folder, false, "*", whatToLookFor, juce::File::FollowSymlinks::no))
    {
        // What was found so far is discarded, so a stopped listing looks like an empty folder;
        // scanFolder() tells the two apart by asking shouldStop again.
        if (shouldStop())
            return {};
        const auto& file = item.getFile();
        if (! item.isHidden() && keep(file))
            found.add(file);
    }
    sortByNaturalName(found);
    return found;
}
} // namespace

void sortByNaturalName(juce::Array<juce::File>& files)
{
    // std::sort is not stable: names that compare equal, such as a.wav and A.wav, come out in no
    // set order.
    std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
        return a.getFileName().compareNatural(b.getFileName(), false) < 0;
    });
}

juce::Array<juce::File> listSampleCandidates(const juce::File& folder, const std::function<bool()>& shouldStop)
{
    return listChildren(folder, juce::File::findFiles, shouldStop,
                        [](const juce::File& file) { return sample::hasTrackSampleExtension(file); });
}

juce::Array<juce::File> listSubfolders(const juce::File& folder, const std::function<bool()>& shouldStop)
{
    return listChildren(folder, juce::File::findDirectories, shouldStop, [](const juce::File&) { return true; });
}

bool scanFolder(const juce::File& folder, const std::function<bool()>& shouldStop,
                const std::function<void(Batch, int leftOut, bool isFinal)>& post, int batchSize)
{
    const auto files = listSampleCandidates(folder, shouldStop);
    juce::AudioFormatManager formats;
    formats.registerFormat(new juce::WavAudioFormat(), true);
    formats.registerFormat(new juce::AiffAudioFormat(), false);
    auto batch = std::make_shared<std::vector<Entry>>();
    int leftOut = 0;
    for (const auto& file : files)
    {
        if (shouldStop())
            return false;
        if (const auto info = sample::readTrackSampleInfo(file, formats))
            batch->push_back({ file, info->seconds(), info->sampleRate, info->channels });
        else
            ++leftOut;
        // With a batch size of 100, 250 kept files go out as 100, 100 and a final 50; 200 go out
        // as 100, 100 and a final empty batch.
        if ((int) batch->size() >= batchSize)
        {
            post(std::move(batch), leftOut, false);
            batch = std::make_shared<std::vector<Entry>>();
        }
    }
    // Catches a stop during the listing or the last file, so that no final batch is posted for a
    // scan given up.
    if (shouldStop())
        return false;
    post(std::move(batch), leftOut, true);
    return true;
}
} // namespace quillon::samplebrowser
