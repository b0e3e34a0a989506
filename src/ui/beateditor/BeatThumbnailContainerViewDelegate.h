#pragma once

namespace quillon
{
// What the pad strip tells its owner.
class BeatThumbnailContainerViewDelegate
{
public:
    virtual ~BeatThumbnailContainerViewDelegate() = default;
    // The pad plays its rendered audio.
    virtual void onDidActivatePad(int pad) = 0;
    // A click on a pad's body, whether or not it changed the selected pad.
    virtual void onDidSelectPad(int pad) = 0;
};
} // namespace quillon
