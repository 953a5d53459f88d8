/*
 * Takes one map file through fixed steps: settle the stage number, load the file, judge it as
 * data, then build a world from it. One Reporter collects the findings of all the steps, and a
 * file that fails to load ends the run with that single error.
 */
#include "StageCheck.h"

#include <cstdio>
#include <filesystem>

#include "MapModelCheck.h"
#include "Reporter.h"
#include "WorldCheck.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TmxLoader.h"

namespace stagecheck {

int stageFromFileName(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    int stage = 0;
    char rest = 0;
    // The length and the trailing %c pin the name's shape: "stage_07.tmx" has 12 characters and
    // gives 7, while "stage_7.tmx" has 11 and gives 0.
    if (name.size() == 12 && std::sscanf(name.c_str(), "stage_%2d.tm%c", &stage, &rest) == 2 &&
        name.ends_with(".tmx") && stage >= 1 && stage <= 30)
        return stage;
    return 0;
}

std::vector<Finding> checkStageMap(const std::string& label, const std::string& mapFile,
                                   const CheckOptions& options) {
    Reporter report(label);
    const int stage = options.stage > 0 ? options.stage : stageFromFileName(mapFile);
    const eng::TmxLoadResult loaded = eng::loadTmxFile(mapFile);
    if (!loaded.ok) {
        report.error("unreadable", "", "", std::nullopt, loaded.error);
        return report.take();
    }
    checkMapModel(loaded.map, stage, report);
    if (loaded.map.getLayer("floor"))
        checkWorld(mapFile, loaded.map, stage, report);
    return report.take();
}

}  // namespace stagecheck
