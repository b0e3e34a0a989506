/*
 * Draws a sample's waveform and region, turns mouse gestures into region changes and takes a
 * dropped file. loadFile shows what the shared cache already knows, and sampleSummariesArrived
 * replaces it when the look comes back. A gesture runs from mouseDown through mouseDrag to mouseUp
 * over dragMode, sweepAnchor and gestureStarted, the last staying true until a change has been
 * reported. onRegionChanged carries two flags: whether the report opens a gesture and whether it
 * closes it.
 */
#include "ui/instrument/SampleWaveformView.h"

#include <algorithm>

#include "engine/samples/TrackSampleAcceptance.h"
#include "ui/instrument/RegionGestures.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;
namespace rg = regiongestures;

SampleWaveformView::SampleWaveformView() { summaries->addListener(this); }

SampleWaveformView::~SampleWaveformView() { summaries->removeListener(this); }

void SampleWaveformView::loadFile(const juce::String& path)
{
    // A path that is not absolute, the empty one included, becomes the default File, which means
    // "no file" throughout this class.
    shownFile = juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
    show(shownFile != juce::File() ? summaries->find(shownFile) : nullptr);
}

void SampleWaveformView::sampleSummariesArrived()
{
    // The call may be about other files of the shared cache; while this one is still being looked
    // at, its own arrival brings another call.
    if (shownFile == juce::File() || summaries->isReading(shownFile))
        return;
    show(summaries->lastFound(shownFile));
    if (onFileLooked)
        onFileLooked();
}

void SampleWaveformView::show(std::shared_ptr<const SampleSummary> found)
{
    // The same pointer is the same summary, so a look that found the file unchanged causes no
    // repaint.
    if (found == summary)
        return;
    summary = std::move(found);
    repaint();
}

std::optional<bool> SampleWaveformView::isFileThere() const
{
    // Without a file the answer is a definite false, unlike the empty optional of a look that has
    // not come back.
    if (shownFile == juce::File())
        return false;
    return summaries->wasThere(shownFile);
}

bool SampleWaveformView::isReadingFile() const { return shownFile != juce::File() && summaries->isReading(shownFile); }

bool SampleWaveformView::isSampleShown() const { return summary != nullptr && summary->frames > 0; }

void SampleWaveformView::mouseDown(const juce::MouseEvent& event)
{
    if (! isSampleShown())
        return;
    const auto geometry = rg::Geometry::forWidth(getWidth());
    const float x = event.position.x;
    // grabAt answers with a handle or a sweep, never none, so each press on a shown sample opens a
    // gesture.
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
    // A sweep still too short leaves region and gestureStarted alone, so it can yet end as a plain
    // click.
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
    // Stands in when the summary has gone during the drag: with no values to search, snapAfterDrag
    // only clamps the region.
    static const ZeroSides none;
    const auto snapped = summary != nullptr
                             ? rg::snapAfterDrag(dragMode, region, summary->zeroSides, summary->sampleRate)
                             : rg::snapAfterDrag(dragMode, region, none, 0.0);
    // Cleared before the return below, so that a click ends its gesture too.
    dragMode = rg::none;
    // A press without any reported change is a plain click: it changes nothing.
    if (gestureStarted)
        return;
    region = snapped;
    repaint();
    // Two reported moves and a release give the flags true/false, false/false and false/true.
    if (onRegionChanged)
        onRegionChanged(region, false, true);
    gestureStarted = false;
}

void SampleWaveformView::mouseDoubleClick(const juce::MouseEvent&)
{
    // Only the range is reset; reverse and loop keep their values. The single report below both
    // opens and closes the gesture.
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
    // The 8 is a margin of 4 on both sides, equal to kInset, so the handles are drawn where grabAt
    // looks for them.
    const float innerWidth = (float) std::max(w - 8, 0), innerHeight = (float) std::max(h - 8, 0);
    g.setColour(Palette::surface);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);

    if (isSampleShown())
    {
        paintWave(g, { 4, 4, std::max(w - 8, 0), std::max(h - 8, 0) });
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

void SampleWaveformView::paintWave(juce::Graphics& g, juce::Rectangle<int> area)
{
    // Each channel in its own band, one bar from its lowest to its highest value per pixel column.
    g.setColour(Palette::accent);
    const int channels = summary->numChannels();
    const int W = area.getWidth(), H = area.getHeight();
    if (channels < 1 || W < 1)
        return;
    juce::RectangleList<float> bars;
    for (int ch = 0; ch < channels; ++ch)
    {
        // Both edges come from the same integer formula, so bands meet without a gap: H = 101 and
        // two channels give heights of 50 and 51.
        const int top = area.getY() + (H * ch) / channels;
        const float half = (float) ((H * (ch + 1)) / channels - (H * ch) / channels) / 2.0f;
        const float middle = (float) top + half;
        for (int x = 0; x < W; ++x)
        {
            // Column x covers x / W to (x + 1) / W; without the casts the integer division would
            // give 0 for nearly every column.
            const auto peak = summary->peakBetween(ch, (double) x / W, (double) (x + 1) / W);
            // y grows downwards, so the high value is the bar's top. Values beyond -1..1 are cut
            // to stay in the channel's band, and a silent column still gets a bar one pixel high.
            const float y0 = middle - std::clamp(peak.high, -1.0f, 1.0f) * half;
            const float y1 = middle - std::clamp(peak.low, -1.0f, 1.0f) * half;
            bars.addWithoutMerging({ (float) (area.getX() + x), y0, 1.0f, std::max(y1 - y0, 1.0f) });
        }
    }
    g.fillRectList(bars);
}

void SampleWaveformView::paintRegion(juce::Graphics& g, float W, float H)
{
    // A whole sample played without reverse or loop gets neither shading nor handles, only the
    // mark at the end.
    const bool whole = region.start == 0.0f && region.end == 1.0f && ! region.reverse && ! region.loop;
    // W and H are the inner sizes, hence the added 4: with W = 200, a start of 0.25 lies at x =
    // 54.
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
    // The triangle points into the region, from its end when reverse is set and from its start
    // otherwise.
    if (region.reverse)
        mark.addTriangle(ex - 4.0f, y - 5.0f, ex - 4.0f, y + 5.0f, ex - 11.0f, y);
    else
        mark.addTriangle(sx + 4.0f, y - 5.0f, sx + 4.0f, y + 5.0f, sx + 11.0f, y);
    g.fillPath(mark);
}

bool SampleWaveformView::isInterestedInFileDrag(const juce::StringArray& files)
{
    // Goes by the number of files and the extension; the full acceptance rule is applied on the
    // drop.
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
    // Cleared ahead of the returns below, so the highlight goes even when the drop is refused.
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
    // Loaded before the callback, so onFileDropped finds the view already set to the new file.
    loadFile(file.getFullPathName());
    if (onFileDropped)
        onFileDropped(file);
}
} // namespace quillon
