#pragma once
// The save record as the inspector's one-line JSON object, keys in the documented order.
#include <string>

#include "Json.h"
#include "storage/UserSaveDataStruct.h"

namespace gf::savejson {

std::string ToJson(const UserSaveDataStruct& record);
// Fills `record` from an object; keys may come in any order and missing ones keep the default
// record's values. False with a message for unknown keys, wrong types or out-of-range numbers.
bool FromJson(const json::Value& object, UserSaveDataStruct& record, std::string& error);

}  // namespace gf::savejson
