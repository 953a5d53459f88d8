/*
 * Writes the result of one attempt as a JSON object: the fixed fields are formatted first, then
 * the place of death, the reason for giving up and the item counts are appended.
 */
#include "game/autopilot/AttemptReport.h"

#include <cstdio>

namespace autopilot {

std::string AttemptReport::toJson() const {
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"stage\": %d, \"mode\": \"%s\", \"attempt\": %d, \"cleared\": %s, "
                  "\"seconds\": %.2f, \"frames\": %d, \"deaths\": %d, ",
                  stage, mode.c_str(), attempt, cleared ? "true" : "false",
                  static_cast<double>(seconds()), frames, deaths);
    std::string json = head;
    // The place needs both values. With either one missing the field is still written, as null, so
    // each report has the same keys.
    if (deathAt && deathTile) {
        char where[160];
        std::snprintf(where, sizeof where,
                      "\"died_at\": {\"x\": %.1f, \"y\": %.1f, \"tile\": [%d, %d]}, ",
                      static_cast<double>(deathAt->x), static_cast<double>(deathAt->y),
                      static_cast<int>(deathTile->x), static_cast<int>(deathTile->y));
        json += where;
    } else {
        json += "\"died_at\": null, ";
    }
    json += "\"gave_up\": ";
    if (gaveUp.empty()) {
        json += "null";
    } else {
        json += "\"";
        for (const char c : gaveUp) {
            // A bare quote would end the JSON string early and a bare backslash would start an
            // escape, so both go out behind an extra backslash.
            if (c == '"' || c == '\\')
                json += '\\';
            json += c;
        }
        json += "\"";
    }
    json += ", \"keys\": " + std::to_string(keys) +
            ", \"items_used\": " + std::to_string(itemsUsed) + "}";
    return json;
}

}  // namespace autopilot
