/*
 * Builds each JSON line by appending to the caller's string through a small chained writer that
 * holds one piece of state, whether the next value needs a comma. Numbers and closed arrays set
 * that flag, while literal text and opening brackets clear it, so the calls must follow the exact
 * order of the output. Keys, braces and brackets are not checked for balance.
 */
#include "sim/GameStateJson.h"

#include <charconv>

namespace gf {

namespace {

class Writer {
 public:
  // Keeps a reference, so the string must outlive the writer; existing content stays in front.
  explicit Writer(std::string& out) : m_out(out) {}
  // Literal text; the next number or array follows it without a comma.
  Writer& Raw(const char* text) {
    m_out += text;
    m_needComma = false;
    return *this;
  }
  // A number, preceded by a comma unless it opens an array.
  Writer& Num(int64_t v) {
    if (m_needComma) m_out += ',';
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room.
    // It writes no terminator, hence the append up to res.ptr.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    m_out.append(buf, res.ptr);
    m_needComma = true;
    return *this;
  }
  Writer& Num(FixedPoint v) { return Num(v.GetRaw()); }
  Writer& Num(bool v) { return Num(static_cast<int64_t>(v ? 1 : 0)); }
  template <typename E>
    requires std::is_enum_v<E>
  Writer& Num(E e) {
    return Num(static_cast<int64_t>(e));
  }
  // Without this overload an int32_t would convert equally well to int64_t and bool, and the call
  // would be ambiguous.
  Writer& Num(int32_t v) { return Num(static_cast<int64_t>(v)); }
  Writer& Open() {
    if (m_needComma) m_out += ',';
    m_out += '[';
    m_needComma = false;
    return *this;
  }
  Writer& Close() {
    m_out += ']';
    // A following array or number is a sibling: two empty rows give [],[].
    m_needComma = true;
    return *this;
  }

 private:
  std::string& m_out;
  bool m_needComma = false;
};

}  // namespace

void AppendStateLine(std::string& out, const GameState& s, std::span<const GameState::Input> inputs) {
  Writer w(out);
  // Time 5, step 0 and inputs 1 and 2 give {"t":5,"bs":0,"in":[1,2].
  w.Raw("{\"t\":").Num(s.m_gameTime).Raw(",\"bs\":").Num(s.m_blockStep).Raw(",\"in\":").Open();
  for (GameState::Input in : inputs) w.Num(in);
  w.Close().Raw(",\"p\":");
  w.Open();
  // Inactive participants get a row too, so the position in the array is the participant's index.
  for (const PlayerState& p : s.m_playerStates) {
    w.Open();
    w.Num(p.m_active).Num(p.m_x).Num(p.m_y).Num(p.m_z).Num(p.m_direction).Num(p.m_nextRotation).Num(p.m_rotating);
    w.Num(p.m_stunEndTime).Num(p.m_bulletStunEndTime).Num(p.m_boostEndTime).Num(p.m_boostCount);
    w.Num(p.m_tempBoostMult).Num(p.m_pausedTime).Num(p.m_deadTime).Num(p.m_deadReason).Num(p.m_hitOtherPlayer);
    w.Num(p.m_invincibleEndTime).Num(p.m_noTurnEndTime).Num(p.m_stopEndTime).Num(p.m_knockBackEndTime);
    w.Num(p.m_nextBulletType).Num(p.m_specialBulletEndTime).Num(p.m_lastShotTime);
    w.Close();
  }
  w.Close().Raw(",\"b\":");
  w.Open();
  for (int32_t i = 0; i < GameState::k_MAX_BULLET_NUMBER; ++i) {
    const BulletState& b = s.m_bulletStates[i];
    if (!b.m_active) continue;
    w.Open();
    // Skipped slots shift the rows, so each one starts with its slot number.
    w.Num(i).Num(b.m_x).Num(b.m_y).Num(b.m_z).Num(b.m_direction).Num(b.m_parent).Num(b.m_vanishTime);
    w.Num(b.m_hitting).Num(b.m_hitPlayerId).Num(b.m_type).Num(b.m_dummy);
    w.Close();
  }
  w.Close().Raw(",\"i\":");
  w.Open();
  for (int32_t i = 0; i < GameState::k_MAX_ITEM_NUMBER; ++i) {
    const ItemState& it = s.m_itemStates[i];
    if (!it.m_active) continue;
    w.Open();
    w.Num(i).Num(it.m_type).Num(it.m_x).Num(it.m_y).Num(it.m_z).Num(it.m_hitting).Num(it.m_createdTime);
    w.Num(it.m_activeTime).Num(it.m_sourceX).Num(it.m_sourceY).Num(it.m_sourceZ);
    w.Close();
  }
  w.Close().Raw("}");
}

void AppendResultLine(std::string& out, const GameState& s) {
  Writer w(out);
  w.Raw("{\"result\":");
  w.Open();
  // Deaths in the same frame share a rank, and empty slots get no row.
  for (auto e = s.GetResultsEnumerator(); e.MoveNext();) {
    w.Open();
    w.Num(e.Current()).Num(e.CurrentRank()).Num(e.CurrentDeathFrame());
    w.Close();
  }
  w.Close().Raw("}");
}

}  // namespace gf
