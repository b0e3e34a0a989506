#pragma once

namespace quillon
{
// What the bar overview tells the beat editor.
class BottomPanelDelegate
{
public:
    virtual ~BottomPanelDelegate() = default;
    virtual void onDidSelectBar(int bar) = 0;
};
} // namespace quillon
