#pragma once

namespace quillon
{
// The first base of the editor's own composite views; it marks them and nothing more.
class QuillonComponent
{
public:
    virtual ~QuillonComponent() = default;
};
} // namespace quillon
