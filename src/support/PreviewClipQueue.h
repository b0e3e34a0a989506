#pragma once

#include <cstddef>
#include <memory>

#include "support/SpscQueue.h"
#include "support/PreviewClip.h"

namespace quillon::preview
{
// Hands preview clips between the message thread and the audio thread as plain pointers; the
// clip belongs to whoever holds the pointer. Clips still waiting when the queue goes are freed
// with it, since no thread will take them any more.
class ClipQueue : public SpscQueue<Clip*>
{
public:
    explicit ClipQueue(std::size_t slots) : SpscQueue<Clip*>(1, slots) {}

    ~ClipQueue()
    {
        Clip* clip = nullptr;
        while (tryDequeue(clip))
            std::unique_ptr<Clip> owned(clip);
    }
};
} // namespace quillon::preview
