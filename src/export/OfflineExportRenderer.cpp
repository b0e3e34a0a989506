/*
 * Plays one snapshot through the offline Csound engine and leaves a finished WAV file at the job's
 * target. render takes the pad lock for a mix; renderLocked reads the samples, joins head, tables,
 * score and tail into one document and performs it; finishStem or finishMix then reads the audio
 * back, fits its length and writes it. The engine run has to end before that reading, as its
 * destructor closes the output file. A step that fails ends the job with an exportFailure result.
 */
#include "export/OfflineExportRenderer.h"

#include <cstdio>
#include <mutex>

#include "engine/csound/EngineStarter.h"
#include "engine/mix/MasterBus.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "export/ExportFiles.h"
#include "export/ExportSampleTables.h"
#include "export/ExportScore.h"
#include "export/ExportSnapshot.h"
#include "export/OfflineEngineRun.h"
#include "export/PadAudioFolders.h"
#include "export/RenderedAudio.h"
#include "support/SoundFormats.h"
#include "support/UserFileWriter.h"

namespace quillon
{
namespace
{
void writeLine(const juce::String& text)
{
    std::fputs((text + "\n").toRawUTF8(), stderr);
    std::fflush(stderr);
}

// The live engine makes its note instances up front so that the audio thread never has to; an
// offline render makes only those its score needs, when it needs them.
juce::String withoutPreallocation(const juce::String& document)
{
    juce::StringArray lines;
    lines.addLines(document);
    // Goes backwards, so a removal does not shift lines still to be looked at.
    for (int i = lines.size(); --i >= 0;)
        if (lines[i].startsWith("prealloc "))
            lines.remove(i);
    return lines.joinIntoString("\n");
}
} // namespace

// A head passed in is used as it is; only the built-in one loses its prealloc lines.
OfflineExportRenderer::OfflineExportRenderer(QuillonAudioProcessor& p, juce::String documentHead)
    : offline(p.engineHost.offlineEngine), conversionFolder(p.sharedConversionFolder), sampleReadGate(p.sampleReadGate),
      csdHead(documentHead.isNotEmpty() ? documentHead : withoutPreallocation(EngineStarter::makeCsd(engineOptions)))
{
    quillon::sample::registerSoundFormats(formatManager);
}

juce::Result OfflineExportRenderer::render(const ExportSnapshot& job, PadAudioFolders& padFolders, juce::Thread& thread)
{
    // A mix writes the pad folder; a load-time copy must not write it at the same time.
    if (job.isStem)
        return renderLocked(job, padFolders, thread);
    // Held until finishMix is done too, because that reads and rewrites original.wav in the pad
    // folder.
    const std::lock_guard<std::mutex> folderLock(padFolders.lockFor(job.beat));
    return renderLocked(job, padFolders, thread);
}

juce::Result OfflineExportRenderer::renderLocked(const ExportSnapshot& job, PadAudioFolders& padFolders,
                                                 juce::Thread& thread)
{
    getExportsFolder().createDirectory();
    const auto part = partFileFor(job.target);
    const auto original = padFolders.beatFolder(job.beat).getChildFile("original.wav");

    if (! job.mix.complete)
        return exportFailure();
    if (sampleReadGate)
        sampleReadGate();
    // Comes before the score, which takes its table numbers and note lengths from the layers and
    // frame counts found here.
    const auto tables = readExportSampleTables(formatManager, *conversionFolder, job);
    if (! tables.usable)
    {
        writeLine(tables.failure + ", beat " + juce::String(job.beat) + " not rendered");
        return exportFailure();
    }
    if (thread.threadShouldExit() || csdHead.isEmpty())
        return exportFailure();

    // The score input points into job for events, FX and locks, so job has to outlive the
    // buildExportScore call.
    ExportScoreInput score;
    score.quarterNotes = job.quarterNotes;
    score.tempo = job.tempo;
    score.events = &job.events;
    score.tracks = job.tracks;
    score.layers = tables.layers;
    score.tableFrames = tables.frames;
    score.swing = job.swing;
    score.fx = job.hasFX ? &job.fx : nullptr;
    score.regions = job.regions;
    score.locks = &job.locks->cells;
    score.chokeGroups = job.mix.chokeGroups;

    // The head stops inside an open score section, so the table lines and the score follow as
    // plain text and csdTail closes the section.
    juce::String document = csdHead + "\n" + tables.statements;
    for (const auto& statement : buildExportScore(score))
        document << juce::String(statement);
    document << csdTail;

    const auto beat = juce::String(job.beat);
    juce::File output = part;
    // A part file left from before would pass finishStem's existence check even if Csound wrote
    // nothing.
    if (job.isStem)
        part.deleteFile();
    else
    {
        if (! padFolders.makeBeatFolder(job.beat))
            return exportFailure();
        // An old rendering must never pass for this one.
        original.deleteFile();
        output = original;
        writeLine("Rendering beat " + beat + " to " + original.getFullPathName());
    }

    bool finished = false;
    {
        // The end of this block releases the engine's lock, so reading back and writing do not
        // keep a processing run waiting.
        OfflineEngineRun run(*offline);
        if (! run.compile(document, output) || thread.threadShouldExit())
        {
            if (! job.isStem)
                writeLine("Csound compile failed for beat " + beat);
            return exportFailure();
        }
        if (! run.start())
        {
            if (! job.isStem)
                writeLine("Csound start failed for beat " + beat);
            return exportFailure();
        }
        // Set between start and the first control period, so the render has the tempo and mix
        // settings from its beginning.
        run.setControlChannel("tempo", job.tempo);
        job.mix.setChannels(run);
        finished = run.perform([&thread] { return thread.threadShouldExit(); });
    }

    // A stop or an engine error ends here, before the target has been touched.
    if (! finished)
    {
        part.deleteFile();
        return exportFailure();
    }
    return job.isStem ? finishStem(job, part) : finishMix(job, original);
}

juce::Result OfflineExportRenderer::finishStem(const ExportSnapshot& job, const juce::File& part)
{
    if (! part.existsAsFile())
        return exportFailure();

    double rate = 44100.0;
    // Held to the end of the method, since writeWav16 still reads the shared buffer.
    const std::lock_guard<std::mutex> lock(renderedLock);
    if (! renderedaudio::readInto(formatManager, part, rate, rendered))
    {
        part.deleteFile();
        return exportFailure();
    }
    // Written as a negation so that NaN falls back to 44100 too.
    if (! (rate > 0.0))
        rate = 44100.0;
    renderedaudio::fitLength(job.quarterNotes, rendered, job.tempo, rate);
    const auto written = renderedaudio::writeWav16(job.target, rendered, rate);
    part.deleteFile();
    return written.wasOk() ? written : exportFailure(userfile::reasonOf(written));
}

juce::Result OfflineExportRenderer::finishMix(const ExportSnapshot& job, const juce::File& original)
{
    if (! original.existsAsFile())
    {
        writeLine("Csound produced no output for beat " + juce::String(job.beat));
        return exportFailure();
    }

    double rate = 44100.0;
    const std::lock_guard<std::mutex> lock(renderedLock);
    if (! renderedaudio::readInto(formatManager, original, rate, rendered))
        return exportFailure();

    const auto& m = job.mix;
    // The master bus works in place on two channels, so a mono file skips it. It runs before
    // fitLength, on the audio at the length Csound wrote.
    if (rendered.getNumChannels() >= 2)
        MasterBus::applyMasterToBuffer(rendered.getWritePointer(0), rendered.getWritePointer(1),
                                       rendered.getNumSamples(), m.masterLow, m.masterMid, m.masterHigh, m.masterPunch,
                                       m.masterVolume, rate);
    renderedaudio::fitLength(job.quarterNotes, rendered, job.tempo, rate);
    if (const auto written = renderedaudio::writeWav16(original, rendered, rate); written.failed())
    {
        writeLine(written.getErrorMessage());
        // The engine's raw output must not stand as the pad's finished rendering.
        original.deleteFile();
        return exportFailure(userfile::reasonOf(written));
    }

    // If the copy fails, original.wav stays: it already holds the finished mix.
    const auto copied = userfile::copy(original, job.target);
    if (copied.failed())
    {
        writeLine(copied.getErrorMessage());
        return exportFailure(userfile::reasonOf(copied));
    }
    return copied;
}
} // namespace quillon
