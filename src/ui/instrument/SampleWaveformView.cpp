#include "ui/instrument/SampleWaveformView.h"

#include <algorithm>

#include "engine/samples/TrackSampleAcceptance.h"
#include "support/SoundFormats.h"
#include "ui/instrument/RegionGestures.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;
namespace rg = regiongestures;

SampleWaveformView::SampleWaveformView()
{
    quillon::sample::registerSoundFormats(formatManager);
    thumbnail.addChangeListener(this);
}

SampleWaveformView::~SampleWaveformView()
{
    thumbnail.removeChangeListener(this);
    thumbnail.setSource(nullptr);
}

void SampleWaveformView::loadFile(const juce::String& path)
{
    // A FIFO or device would block the reader (and the thumbnail's thread) forever: only regular
    // files are opened.
    const juce::File file = juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
    const bool readable = file != juce::File() && sample::isRegularFile(file);
    if (readable)
        thumbnail.setSource(new juce::FileInputSource(file, true)); // a file replaced in place is read anew
    else
        thumbnail.clear();

    snapSamples.clear();
    snapSampleRate = 0.0;
    if (readable)
        readSnapSamples(file);
    repaint();
}

void SampleWaveformView::readSnapSamples(const juce::File& file)
{
    const std::unique_ptr<juce::AudioFormatReader> reader(formatManager.createReaderFor(file));
    if (reader == nullptr || reader->lengthInSamples < 1 || reader->lengthInSamples > rg::kMaxSnapFrames)
        return;

    const auto frames = (int) reader->lengthInSamples;
    const int channels = (int) reader->numChannels;
    std::vector<float> summed((size_t) frames, 0.0f);
    // Read in pieces so that a long multi-channel file needs no second full-length buffer.
    constexpr int chunk = 65536;
    juce::AudioBuffer<float> buffer(std::max(channels, 1), chunk);
    for (int offset = 0; offset < frames; offset += chunk)
    {
        const int n = std::min(chunk, frames - offset);
        if (! reader->read(&buffer, 0, n, offset, true, true))
            return;
        for (int ch = 0; ch < channels; ++ch)
        {
            const float* in = buffer.getReadPointer(ch);
            for (int i = 0; i < n; ++i)
                summed[(size_t) (offset + i)] += in[i];
        }
    }
    snapSamples = std::move(summed);
    snapSampleRate = reader->sampleRate;
}

bool SampleWaveformView::isSampleShown() const { return thumbnail.getTotalLength() > 0.0; }

void SampleWaveformView::mouseDown(const juce::MouseEvent& event)
{
    if (! isSampleShown())
        return;
    const auto geometry = rg::Geometry::forWidth(getWidth());
    const float x = event.position.x;
    dragMode = rg::grabAt(x, region, geometry);
    if (dragMode == rg::sweep)
        sweepAnchor = geometry.positionFor(x);
    gestureStarted = true;
}

void SampleWaveformView::mouseDrag(const juce::MouseEvent& event)
{
    if (dragMode == rg::none)
        return;
    const auto p = rg::Geometry::forWidth(getWidth()).positionFor(event.position.x);
    const auto next = rg::dragTo(dragMode, region, p, sweepAnchor);
    if (! next)
        return;
    region = *next;
    repaint();
    const bool starts = gestureStarted;
    if (onRegionChanged)
        onRegionChanged(region, starts, false);
    gestureStarted = false;
}

void SampleWaveformView::mouseUp(const juce::MouseEvent&)
{
    if (dragMode == rg::none)
        return;
    const auto snapped = rg::snapAfterDrag(dragMode, region, snapSamples, snapSampleRate);
    dragMode = rg::none;
    // A press without any reported change is a plain click: it changes nothing.
    if (gestureStarted)
        return;
    region = snapped;
    repaint();
    if (onRegionChanged)
        onRegionChanged(region, false, true);
    gestureStarted = false;
}

void SampleWaveformView::mouseDoubleClick(const juce::MouseEvent&)
{
    region.start = 0.0f;
    region.end = 1.0f;
    gestureStarted = true;
    repaint();
    if (onRegionChanged)
        onRegionChanged(region, true, true);
    gestureStarted = false;
}

void SampleWaveformView::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float innerWidth = (float) std::max(w - 8, 0), innerHeight = (float) std::max(h - 8, 0);
    g.setColour(Palette::surface);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);

    if (isSampleShown())
    {
        g.setColour(Palette::accent);
        const int channels = std::max(thumbnail.getNumChannels(), 1);
        const int H = std::max(h - 8, 0);
        for (int i = 0; i < thumbnail.getNumChannels(); ++i)
        {
            const int top = (H * i) / channels, bottom = (H * (i + 1)) / channels;
            thumbnail.drawChannel(g, { 4, 4 + top, std::max(w - 8, 0), bottom - top }, 0.0,
                                  thumbnail.getTotalLength(), i, 1.0f);
        }
        paintRegion(g, innerWidth, innerHeight);
    }
    else if (message.isNotEmpty())
    {
        g.setColour(Palette::textMuted);
        g.setFont(theme::Fonts::regular(12.0f));
        g.drawFittedText(message, { 8, 4, std::max(w - 16, 0), (int) innerHeight }, juce::Justification::centred, 2);
    }

    if (isFileDragOver)
    {
        g.setColour(Palette::accent);
        g.drawRoundedRectangle(0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 4.0f, 2.0f);
    }
}

void SampleWaveformView::paintRegion(juce::Graphics& g, float W, float H)
{
    const bool whole = region.start == 0.0f && region.end == 1.0f && ! region.reverse && ! region.loop;
    const float sx = 4.0f + region.start * W, ex = 4.0f + region.end * W;
    if (! whole)
    {
        g.setColour(Palette::surface.withAlpha((juce::uint8) 0xbf));
        g.fillRect(4.0f, 4.0f, sx - 4.0f, H);
        g.fillRect(ex, 4.0f, W + 4.0f - ex, H);
        if (region.loop)
        {
            g.setColour(Palette::accent.withAlpha((juce::uint8) 0x1a));
            g.fillRect(sx, 4.0f, ex - sx, H);
        }
        g.setColour(Palette::textPrimary);
        for (const float x : { sx, ex })
        {
            g.fillRect(x - 1.0f, 4.0f, 2.0f, H);
            g.fillRoundedRectangle(x - 4.0f, 2.0f, 8.0f, 8.0f, 2.0f);
        }
    }

    g.setColour(Palette::textPrimary);
    const float y = H - 4.0f;
    juce::Path mark;
    if (region.reverse)
        mark.addTriangle(ex - 4.0f, y - 5.0f, ex - 4.0f, y + 5.0f, ex - 11.0f, y);
    else
        mark.addTriangle(sx + 4.0f, y - 5.0f, sx + 4.0f, y + 5.0f, sx + 11.0f, y);
    g.fillPath(mark);
}

bool SampleWaveformView::isInterestedInFileDrag(const juce::StringArray& files)
{
    return files.size() == 1 && sample::hasTrackSampleExtension(juce::File(files[0]));
}

void SampleWaveformView::fileDragEnter(const juce::StringArray& files, int, int)
{
    if (! isInterestedInFileDrag(files))
        return;
    isFileDragOver = true;
    repaint();
}

void SampleWaveformView::fileDragExit(const juce::StringArray&)
{
    isFileDragOver = false;
    repaint();
}

void SampleWaveformView::filesDropped(const juce::StringArray& files, int, int)
{
    isFileDragOver = false;
    repaint();
    if (files.isEmpty())
        return;
    const juce::File file(files[0]);
    // The rule every place that puts a sample on a track shares.
    if (! sample::isAcceptedTrackSample(file))
    {
        if (onFileRejected)
            onFileRejected();
        return;
    }
    loadFile(file.getFullPathName());
    if (onFileDropped)
        onFileDropped(file);
}

void SampleWaveformView::changeListenerCallback(juce::ChangeBroadcaster*) { repaint(); }
} // namespace quillon
