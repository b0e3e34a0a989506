/*
 * Hands out the shared broadcaster through sharedInstance, which receives a factory for making
 * one.
 */
#include "ui/shell/theme/ModeChanges.h"

#include "ui/shell/theme/SharedInstance.h"

namespace quillon::theme
{
std::shared_ptr<ModeChanges> ModeChanges::getShared()
{
    return sharedInstance<ModeChanges>([] { return std::make_shared<ModeChanges>(); });
}
} // namespace quillon::theme
