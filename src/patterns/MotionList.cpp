/*
 * Gathers the factory templates and whatever motionfile::read accepts from the user's folder into
 * two lists that grow in step, so one index finds both a template and its file.
 */
#include "patterns/MotionList.h"

#include <algorithm>

#include "model/Paths.h"
#include "patterns/FactoryMotions.h"
#include "patterns/MotionFileReader.h"

namespace quillon
{
namespace
{
std::vector<juce::File> findMotionFiles(const juce::File& folder)
{
    std::vector<juce::File> found;
    if (! folder.isDirectory())
        return found;

    // Subfolders are not searched. The extension is compared here, not in the search pattern, so
    // that letter case does not matter.
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
        if (file.getFileExtension().equalsIgnoreCase(".kvmotion"))
            found.push_back(file);

    // Plain code-point order of the full path, so the list never follows directory order.
    std::sort(found.begin(), found.end(), [](const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compare(b.getFullPathName()) < 0;
    });
    return found;
}
} // namespace

juce::File getUserMotionsFolder() { return paths::motionsFolder(); }

std::shared_ptr<MotionList> loadMotionList()
{
    auto list = std::make_shared<MotionList>();
    list->templates = motion::factoryTemplates();
    // Adds one empty file per factory template; without them the user files would sit at lower
    // indices than their templates.
    list->files.resize(list->templates.size());

    for (const auto& file : findMotionFiles(getUserMotionsFolder()))
    {
        if (auto motion = motionfile::read(file))
        {
            list->templates.push_back(std::move(*motion));
            list->files.push_back(file);
        }
    }
    return list;
}
} // namespace quillon
