/*
 * Turns a save record into one line of JSON text and fills a record back from a parsed JSON tree.
 * Writing is one long stream of literal keys and values. Reading is driven by tables: a map ties
 * each accepted key to a small function that checks the value's type and range and then stores it
 * through a reference into the record, and ReadObject walks the JSON object against that map.
 * Nested objects are handled by functions that call ReadObject again with their own map. The key
 * names in both directions have to stay the same, or written text would be refused on reading.
 */
#include "SaveJson.h"

#include <climits>
#include <functional>
#include <map>
#include <sstream>

#include "storage/PersistentUserData.h"

namespace gf::savejson {
namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

// The comma goes before every element but the first, so {1,2,3} gives [1,2,3] and an empty list
// gives [].
std::string Ids(const std::vector<int>& ids) {
  std::ostringstream out;
  out << "[";
  for (size_t i = 0; i < ids.size(); ++i) out << (i ? "," : "") << ids[i];
  out << "]";
  return out.str();
}

using Field = std::function<bool(const json::Value&, std::string&)>;

// Goes through the keys in document order and stops at the first bad one, so values stored before
// it stay in the record when false is returned. Each level puts its own place in front of the
// message: a fractional lastRound ends up as "record.tournamentData: tournamentData.lastRound:
// expected a 32-bit integer". A key of the map that the object lacks is no error; its target is
// simply left alone.
bool ReadObject(const json::Value& value, const std::string& where, const std::map<std::string, Field>& fields,
                std::string& error) {
  if (value.type != json::Value::Type::Object) {
    error = where + " must be an object";
    return false;
  }
  for (const auto& [key, item] : value.object) {
    const auto field = fields.find(key);
    if (field == fields.end()) {
      error = "unknown key \"" + key + "\" in " + where;
      return false;
    }
    if (!field->second(item, error)) {
      error = where + "." + key + ": " + error;
      return false;
    }
  }
  return true;
}

// The returned function keeps a reference to `out`, so it must be called while the target is still
// alive. A number written as 1.0 or 1e3 is refused because isInteger is false, and the range test
// comes before the cast so that nothing is narrowed.
Field Int(int& out) {
  return [&out](const json::Value& v, std::string& error) {
    if (v.type != json::Value::Type::Number || !v.isInteger || v.integer < INT_MIN || v.integer > INT_MAX) {
      error = "expected a 32-bit integer";
      return false;
    }
    out = static_cast<int>(v.integer);
    return true;
  };
}

Field Flag(bool& out) {
  return [&out](const json::Value& v, std::string& error) {
    if (v.type != json::Value::Type::Bool) {
      error = "expected true or false";
      return false;
    }
    out = v.boolean;
    return true;
  };
}

Field IntList(std::vector<int>& out) {
  return [&out](const json::Value& v, std::string& error) {
    if (v.type != json::Value::Type::Array) {
      error = "expected an array of integers";
      return false;
    }
    // The given list replaces the one already in the record instead of adding to it; an empty
    // array therefore empties it.
    out.clear();
    for (const auto& item : v.array) {
      int id = 0;
      // Reuses the single-number check on a local, so one bad element fails the whole list with
      // the same message.
      if (!Int(id)(item, error)) return false;
      out.push_back(id);
    }
    return true;
  };
}

}  // namespace

// The name goes through Quote because it may hold characters that need escaping; the keys are
// plain literals. An unset lastEndTime is written as null, which FromJson reads back as unset.
std::string ToJson(const UserSaveDataStruct& r) {
  std::ostringstream out;
  out << "{\"name\":" << json::Quote(r.name) << ",\"totalExp\":" << r.totalExp << ",\"skinIDs\":" << Ids(r.skinIDs)
      << ",\"bulletIDs\":" << Ids(r.bulletIDs) << ",\"selectedSkinID\":" << r.selectedSkinID
      << ",\"selectedBulletID\":" << r.selectedBulletID << ",\"muteSound\":" << Bool(r.muteSound)
      << ",\"muteVibration\":" << Bool(r.muteVibration) << ",\"tournamentData\":{\"lastRound\":"
      << r.tournamentData.lastRound << ",\"isLost\":" << Bool(r.tournamentData.isLost) << ",\"lastEndTime\":"
      << (r.tournamentData.lastEndTime ? json::Quote(Clock::FormatUtc(*r.tournamentData.lastEndTime)) : "null")
      << "},\"tutorialFirstView\":" << Bool(r.tutorialFirstView) << ",\"gameRecordData\":{\"playCount\":"
      << r.gameRecordData.playCount << ",\"winCount\":" << r.gameRecordData.winCount
      << ",\"loseCount\":" << r.gameRecordData.loseCount << ",\"killCount\":" << r.gameRecordData.killCount
      << ",\"rounds\":[";
  const auto& rounds = r.gameRecordData.gameRecordRoundSaveData;
  for (size_t i = 0; i < rounds.size(); ++i)
    out << (i ? "," : "") << "{\"isWin\":" << Bool(rounds[i].isWin) << ",\"killCount\":" << rounds[i].killCount << "}";
  out << "]}}";
  return out.str();
}

// The functions below hold references to the record and to one another, which works because they
// are used before this method returns. On failure the record may be partly filled, so a caller
// should drop it.
bool FromJson(const json::Value& object, UserSaveDataStruct& r, std::string& error) {
  TournamentSaveDataStruct& t = r.tournamentData;
  GameRecordSaveDataStruct& g = r.gameRecordData;

  const Field endTime = [&t](const json::Value& v, std::string& e) {
    // null clears the time on purpose, whereas leaving the key out keeps whatever the record held.
    if (v.type == json::Value::Type::Null) {
      t.lastEndTime.reset();
      return true;
    }
    UtcTime time;
    if (v.type != json::Value::Type::String || !Clock::ParseUtc(v.string, time)) {
      e = "expected null or \"YYYY-MM-DDTHH:MM:SS[.fffffff]Z\"";
      return false;
    }
    // A text can parse as a time and still lie outside what the save format can hold, so this is
    // checked before the time is stored.
    if (!PersistentUserData::IsStorableTime(time)) {
      e = "expected a time within years 0001 … 9999";
      return false;
    }
    t.lastEndTime = time;
    return true;
  };
  const Field tournament = [&](const json::Value& v, std::string& e) {
    return ReadObject(v, "tournamentData",
                      {{"lastRound", Int(t.lastRound)}, {"isLost", Flag(t.isLost)}, {"lastEndTime", endTime}}, e);
  };
  const Field rounds = [&g](const json::Value& v, std::string& e) {
    if (v.type != json::Value::Type::Array) {
      e = "expected an array";
      return false;
    }
    g.gameRecordRoundSaveData.clear();
    for (const auto& item : v.array) {
      GameRecordRoundSaveDataStruct round;
      // The map is built anew for each item because it points at this pass's `round`. Keys missing
      // from an item keep the values of a freshly made round.
      if (!ReadObject(item, "round", {{"isWin", Flag(round.isWin)}, {"killCount", Int(round.killCount)}}, e))
        return false;
      g.gameRecordRoundSaveData.push_back(round);
    }
    return true;
  };
  const Field record = [&](const json::Value& v, std::string& e) {
    return ReadObject(v, "gameRecordData",
                      {{"playCount", Int(g.playCount)},
                       {"winCount", Int(g.winCount)},
                       {"loseCount", Int(g.loseCount)},
                       {"killCount", Int(g.killCount)},
                       {"rounds", rounds}},
                      e);
  };
  const Field name = [&r](const json::Value& v, std::string& e) {
    if (v.type != json::Value::Type::String) {
      e = "expected a string";
      return false;
    }
    r.name = v.string;
    return true;
  };
  return ReadObject(object, "record",
                    {{"name", name},
                     {"totalExp", Int(r.totalExp)},
                     {"skinIDs", IntList(r.skinIDs)},
                     {"bulletIDs", IntList(r.bulletIDs)},
                     {"selectedSkinID", Int(r.selectedSkinID)},
                     {"selectedBulletID", Int(r.selectedBulletID)},
                     {"muteSound", Flag(r.muteSound)},
                     {"muteVibration", Flag(r.muteVibration)},
                     {"tournamentData", tournament},
                     {"tutorialFirstView", Flag(r.tutorialFirstView)},
                     {"gameRecordData", record}},
                    error);
}

}  // namespace gf::savejson
