#pragma once

namespace quillon
{
// How a mutation of a playing beat went: the changes aimed at, the attempts made and those that
// changed something.
struct MutationOutcome
{
    int target = 0;
    int attempts = 0;
    int succeeded = 0;
};
} // namespace quillon
