#pragma once

namespace quillon
{
class LockGenContext;

// A short run of crushed, shortened, driven or pitched hits on one group, inside one bar; once or
// twice at High tension, by chance at Mid, never at Low (the chance is drawn all the same).
void addAccentBurst(LockGenContext& context);
} // namespace quillon
