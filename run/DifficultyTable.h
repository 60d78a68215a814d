#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "run/MinMaxParameter.h"

struct DifficultyTableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the difficulty table resource:
//   <difficulty>
//     <parameter name="Hoop Width" type="Score" min="0.8" max="1.2" scoreMin="0" scoreMax="80">
//       <key time="0" value="1"/> <key time="1" value="0" in="-1" out="-1"/>
//     </parameter>
//   </difficulty>
// Key tangents default to the slope towards the neighbouring keys.
std::vector<MinMaxParameter> ParseDifficultyTable(const std::string& xmlText, const std::string& sourceName);
std::vector<MinMaxParameter> LoadDifficultyTable();  // the "difficulty" resource
