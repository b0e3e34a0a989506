#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/instrument/EqAnalyser.h"
#include "ui/instrument/EqBandTable.h"
#include "ui/instrument/EqCurveGeometry.h"

class Parameters;

namespace quillon
{
// The EQ editor's graph of one track: the summed response of the five bands over the live
// spectrum, with a handle per band. Handles drag frequency and gain (with Alt: Q), the wheel sets
// the nearest band's Q and a double click its gain to 0 dB. The edits go straight to the host
// parameters, never into the project's undo history. The editor starts its 33 ms timer.
class EqCurveView : public juce::Component,
                    public juce::SettableTooltipClient,
                    public juce::Timer
{
public:
    explicit EqCurveView(Parameters& parameters);
    // Ends the host gestures a drag still holds open, so no host waits for their end.
    ~EqCurveView() override;

    void setTrack(int track);
    void setBypassed(bool on);
    int getTrack() const noexcept { return track; }
    bool isBypassed() const noexcept { return bypassed; }

    juce::AudioParameterFloat* bandParameter(int band, EqKind kind) const;
    int findNearestBand(juce::Point<float> point) const;
    // Snaps `value` to the parameter's legal values and sets it, notifying the host; opens no
    // change gesture.
    void setBandValue(int band, EqKind kind, double value);
    EqCurveGeometry geometry() const { return { getWidth(), getHeight() }; }

    EqAnalyser analyser;
    int hoveredBand = -1;
    int draggedBand = -1;

    void paint(juce::Graphics&) override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback() override;

    // The timer's work apart from its is-showing check: true when it repainted.
    bool _tick();

private:
    void setHovered(int band);
    void endDragGestures();
    void setGainToZero(int band);
    void paintSpectrum(juce::Graphics&, const EqCurveGeometry&);
    void paintGrid(juce::Graphics&, const EqCurveGeometry&);
    void paintCurve(juce::Graphics&, const EqCurveGeometry&, const std::array<EqBandValues, kNumEqDisplayBands>&);
    void paintHandles(juce::Graphics&, const EqCurveGeometry&, const std::array<EqBandValues, kNumEqDisplayBands>&);

    Parameters& parameters;
    int track = 0;
    bool bypassed = false;
    EqBandValues dragStart;
    // The parameters whose gestures the drag opened; they end with it whatever track shows then.
    std::array<juce::AudioParameterFloat*, kNumEqKinds> dragGestures {};
    juce::Point<float> dragStartHandle;
    std::array<float, kNumEqDisplayBands * kNumEqKinds> snapshot {};
};
} // namespace quillon
