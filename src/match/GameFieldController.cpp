#include "match/GameFieldController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "app/StateController.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "match/CameraController.h"
#include "match/FieldSpace.h"
#include "match/KillRanking.h"
#include "match/PlayerSignboardController.h"
#include "match/scenery/StageScenery.h"
#include "match/TimerProvider.h"
#include "match/TouchController.h"
#include "profile/BulletData.h"
#include "profile/DummyUserData.h"
#include "profile/SkinData.h"
#include "replay/MatchSteps.h"
#include "core/EngineRandom.h"
#include "core/Pool.h"
#include "sim/Random.h"
#include "storage/UserDataManager.h"

namespace gf {

int GameFieldController::s_difficulty = 0;

namespace {
using SimInput = GameState::Input;

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Participant `i`'s remaining share of a speed boost, 0 … 1; 0 while none runs or once out.
float BoostShare(const GameState& state, int i) {
  // A slow hit runs on the same clock with a factor below one: not a boost, no gauge.
  const PlayerState& p = state.m_playerStates[i];
  if (!p.m_active || p.m_tempBoostMult <= FixedPoint::ONE) return 0.0f;
  const float share = static_cast<float>(p.m_boostEndTime - state.m_gameTime) * GameState::k_BOOST_INV_FRAMES;
  return std::clamp(share, 0.0f, 1.0f);
}
}  // namespace

// ---- Set-up ---------------------------------------------------------------------------------------

IUserInfo& GameFieldController::LocalUser() {
  if (IUserInfo* user = MatchSettings::Current().localUserOverride) return *user;
  return UserDataManager::GetUserData();
}

void GameFieldController::Awake() {
  // 1. Fresh match flags.
  m_subjectPlayerDead = std::make_unique<Subject<PlayerDeadEvent>>();
  m_curInput = SimInput::NONE;
  m_over = m_playStarted = m_paused = false;
  m_time = m_prevTime = 0;

  MatchSettings& settings = MatchSettings::Current();
  m_playback = std::move(settings.playback);
  settings.playback.reset();
  m_playbackInput = 0;
  const std::optional<DailyMatch> daily = settings.nextDaily;
  settings.nextDaily.reset();
  m_userInfos.clear();
  if (m_playback) {
    // 2-3. A match played back: everything from its record, nothing from the profile.
    s_difficulty = m_playback->difficulty;
    m_player_number = m_playback->PlayerCount();
    m_ownedUsers.clear();
    for (const MatchRecord::Participant& p : m_playback->participants)
      m_ownedUsers.push_back(std::make_unique<DummyUserData>(p.name, p.skin, p.bullet, p.rank));
  } else {
    // 2. The player's rank sets the size and strength of the match.
    IUserInfo& local = LocalUser();
    const RankData rank = local.GetRank();
    s_difficulty = settings.difficulty.value_or(rank.Difficulty);
    m_player_number = std::clamp(rank.PlayerNum, 1, static_cast<int>(GameState::k_MAX_PLAYER_NUMBER));
    // 3. Participants: the profile, then generated opponents (the day's own for a daily match).
    m_userInfos.push_back(&local);
    if (daily) {
      SeededRandomSource opponents(daily->opponentSeed);
      ScopedRandomSource scope(opponents);
      m_ownedUsers = DummyUserData::Create(m_player_number - 1);
    } else {
      m_ownedUsers = DummyUserData::Create(m_player_number - 1);
    }
  }
  m_max_bullet_number = m_player_number * GameState::k_BULLET_PER_PLAYER;
  for (auto& user : m_ownedUsers) m_userInfos.push_back(user.get());
  for (int i = 0; i < m_player_number; ++i) {
    m_userInfos[i]->SetKillCountForBattle(0);
    m_userInfos[i]->SetPlayerId(i);
  }

  // 4. Characters and name boards; 5. bullet and item views, road tables.
  m_playerScreenPositions.assign(m_player_number, glm::vec2(0.0f));
  FieldViewLinks links;
  links.root = &GetTransform();
  links.participants = std::span<IUserInfo* const>(m_userInfos).first(m_player_number);
  links.signboardPrefab = m_playerSignboardPrefab;
  links.effects = m_gameplayEffects;
  links.events = m_events.get();
  links.deaths = m_subjectPlayerDead.get();
  links.screenPositions = &m_playerScreenPositions;
  links.creditKill = [this](int killer, int dead) {
    AddKill(killer, dead);
    UpdatePlayerRanking();
  };
  m_view.Build(std::move(links));
  m_scenery.LoadTemplates();
  MatchRecord setup;
  for (IUserInfo* user : m_userInfos)
    setup.participants.push_back({user->GetName(), user->GetSkinIdForNextBattle(), user->GetBulletIdForNextBattle(),
                                  user->GetRankId()});
  for (IUserInfo* user : m_userInfos) user->UsedSkinAndBullet();

  // 6. Inputs; 7. the match seed, the board and the state on it; 8. the theme.
  m_inputArr.fill(SimInput::NONE);
  if (!Pool<GameState>::IsInitialized()) GameState::InitializePools();
  m_gameState = Pool<GameState>::Get();
  // The seed comes from the shared stream (a seeded run stays reproducible) and then reseeds it;
  // board and theme come from a set-up stream of the seed's own, so the match is the seed's alone.
  m_matchSeed = m_playback               ? m_playback->seed
                : daily                  ? daily->seed
                : settings.nextMatchSeed ? *settings.nextMatchSeed
                                         : static_cast<int32_t>(RandomUtils::Shared().Next());
  settings.nextMatchSeed.reset();
  int32_t drawnBoard = 0, drawnTheme = 1;
  MatchSteps::DrawBoardAndTheme(m_matchSeed, drawnBoard, drawnTheme);
  // A daily match is the same for everybody: no override moves its board or theme.
  m_boardNumber = m_playback ? m_playback->board
                 : settings.debugBoardNumber && !daily ? *settings.debugBoardNumber : drawnBoard;
  RandomUtils::Shared().SetSeed(m_matchSeed);
  m_gameState->Initialize(m_userInfos, m_player_number, s_difficulty, m_boardNumber);
  m_stageNumber = m_playback ? m_playback->theme
                 : settings.debugStageThemaId && !daily ? *settings.debugStageThemaId : drawnTheme;
  setup.seed = m_matchSeed;
  setup.board = m_boardNumber;
  setup.theme = m_stageNumber;
  setup.difficulty = s_difficulty;
  m_localSearch = m_playback ? m_playback->localSearch : settings.autoplay;
  setup.localSearch = m_localSearch;
  setup.playedAt = std::chrono::duration_cast<std::chrono::seconds>(Clock::UtcNow().time_since_epoch()).count();
  m_dailyDay = daily && !m_playback ? daily->day : 0;
  setup.dailyDay = m_dailyDay;
  m_recorder.Begin(std::move(setup));
  LogInfo("[GameField] board ", m_boardNumber, ", theme ", m_stageNumber, ", ", m_player_number,
          " participants, difficulty ", s_difficulty);

  // 9. Roads and poles, the dynamite props, and the roads made droppable blocks.
  StageScenery* scenery = GetGameObject().AddComponent<StageScenery>();
  scenery->SetScatterSeed(m_matchSeed);
  CreateRoadsAndPoles(m_stageNumber);
  {
    const GameBoardShape& shape = GameBoardShape::k_BOARDS[m_boardNumber];
    scenery->AddDynamite(shape.m_dynamitePos, static_cast<float>(shape.m_height[0]) * FieldSpace::k_HEIGHT_MULT, m_boardNumber, m_gameplayEffects);
    if (Transform* roads = GetTransform().Find("Roads")) StageScenery::AddBlockComponents(*roads);
  }

  // 10. Results and ranking start empty.
  m_immediateChoices.Clear();
  ResultDatas.Clear();
  std::vector<int> ranked(m_player_number);
  for (int i = 0; i < m_player_number; ++i) ranked[i] = i;
  RankedPlayersList.SetValue(ranked);
  m_playersWithKill.Clear();
  m_mostKills = 0;

  // 11. Reachable from now on; 13. the follow camera learns of the match.
  RegisterInstance();
  scenery->InitializeStageModel(m_stageNumber, m_boardNumber, GameBoardShape::k_BOARDS[m_boardNumber]);
  if (GameObject* floor = scenery->StageParent()) StageScenery::AddMeshColliders(floor->GetTransform());
  CameraController::SetFieldController(this, true);
}

// ---- Per frame ------------------------------------------------------------------------------------

void GameFieldController::Update() {
  m_frameStepSeconds = m_frameSearchSeconds = 0;
  // 1. Over: only the gauge.
  if (m_over) {
    m_events->boostProgress.SetValue(0);
    return;
  }
  // Paused by the player: the last picture stays, and the time away is never owed.
  if (m_playerPaused) return;
  // 2. Playing: poll the touches; a newer input replaces a pending one.
  if (m_playStarted) {
    if (m_prevState && m_prevState->m_playerStates[0].m_active && m_touchController && !m_localSearch &&
        !m_playback) {
      const PlayerState& p = m_prevState->m_playerStates[0];
      const SimInput r = m_touchController->VariableUpdate(p.m_direction, p.m_nextRotation);
      if (r != SimInput::NONE) m_curInput = r;
    }
  } else if (m_prevState) {
    // 3. Waiting for the start after the first step: time does not pile up meanwhile.
    m_events->boostProgress.SetValue(0);
    return;
  }

  // 4. Real time (a replay's faster speeds owe whole steps more); 5. every step owed, without a cap.
  m_time += Time::DeltaTime() * m_speed;
  // A step is owed once a whole step of real time has passed; the tolerance keeps frame times of
  // exactly 1/60 s from losing a step to rounding in the two running sums.
  while (m_time - m_prevTime >= k_INV_PLAY_FPS - k_STEP_TOLERANCE) {
    m_prevTime += k_INV_PLAY_FPS;
    if (m_paused) continue;
    const double start = WallSeconds();
    const bool more = Step();
    m_frameStepSeconds += WallSeconds() - start;
    if (!more) return;
  }

  // 6. The gauge: the followed participant's share of a running speed boost.
  m_events->boostProgress.SetValue(BoostShare(*m_gameState, m_focus));

  // 7. Draw between the last two states.
  if (m_prevState) {
    m_view.Render(m_prevState, m_gameState, std::clamp(static_cast<float>(m_time - m_prevTime) * 60.0f, 0.0f, 1.0f));
  } else {
    m_view.Render(m_gameState, m_gameState, 1.0f);
  }
}

void GameFieldController::ChooseInputs() {
  if (m_playback) {
    // The recorded match step for step: its start, its search rules and its local inputs (the
    // search's own for an autoplayed one).
    const int step = m_gameState->m_gameTime + 1;
    MatchSteps::ChooseInputs(*m_gameState, m_inputArr, m_immediateChoices,
                             {m_player_number, s_difficulty, step >= m_playback->firstStartedStep, m_playback->localSearch});
    MatchSteps::PutRecordedInput(*m_playback, step, m_playbackInput, m_inputArr);
    return;
  }
  // Autoplay as the match began: a record of it keeps no inputs, so the search must go on playing.
  MatchSteps::ChooseInputs(*m_gameState, m_inputArr, m_immediateChoices,
                           {m_player_number, s_difficulty, m_playStarted, m_localSearch});
  if (!m_localSearch) m_inputArr[0] = m_curInput;
}

void GameFieldController::SetPlaybackSpeed(int speed) {
  if (m_playback && (speed == 1 || speed == 2 || speed == 4)) m_speed = speed;
}

void GameFieldController::SetFocus(int participant) {
  if (participant < 0 || participant >= m_player_number || participant == m_focus) return;
  if (!m_playback && participant != 0) return;
  auto sign = [this](int i) {
    GameObject* character = i < static_cast<int>(m_view.PlayerObjs().size()) ? m_view.PlayerObjs()[i].Get() : nullptr;
    return character ? character->GetComponentInChildren<PlayerSignboardController>(true) : nullptr;
  };
  if (PlayerSignboardController* old = sign(m_focus)) old->SetRingShown(false);
  m_focus = participant;
  if (PlayerSignboardController* now = sign(m_focus)) now->SetRingShown(true);
}

void GameFieldController::SetPlayerPaused(bool paused) {
  if (paused == m_playerPaused) return;
  m_playerPaused = paused;
  if (paused) return;
  m_curInput = SimInput::NONE;
  if (TouchController* touch = m_touchController.Get()) touch->Forget();
}

bool GameFieldController::Step() {
  // 1-3. Inputs.
  const double searchStart = WallSeconds();
  ChooseInputs();
  m_frameSearchSeconds += WallSeconds() - searchStart;

  // 4. Drop the older snapshot, noting its items.
  std::array<bool, GameState::k_MAX_ITEM_NUMBER> itemWasActive{};
  std::array<ItemType, GameState::k_MAX_ITEM_NUMBER> itemTypes{};
  const bool dropped = m_prevState != nullptr;
  if (m_prevState) {
    for (int i = 0; i < GameState::k_MAX_ITEM_NUMBER; ++i) {
      itemWasActive[i] = m_prevState->m_itemStates[i].m_active;
      itemTypes[i] = m_prevState->m_itemStates[i].m_type;
    }
    Pool<GameState>::Free(m_prevState);
    m_prevState = nullptr;
  }

  // 5. The step itself.
  bool needRefresh = false;
  m_prevState = m_gameState->ProcessFrame(std::span<const SimInput>(m_inputArr.data(), m_player_number), needRefresh,
                                          nullptr, true, s_difficulty);

  m_recorder.OnStep(m_inputArr[0], m_playStarted, *m_gameState, m_prevState == nullptr);

  // 6. A respawned item slot must not show the old kind's object.
  if (dropped && needRefresh) {
    for (int i = 0; i < GameState::k_MAX_ITEM_NUMBER; ++i) {
      if (!itemWasActive[i]) continue;
      GameObject* object = m_view.ItemObject(itemTypes[i], i);
      if (object && object->ActiveSelf()) object->SetActive(false);
    }
  }

  // 7. Places; 8. falling floor; 9. the input is spent.
  RecordResults();
  UpdateRoadsForTime(m_gameState->m_gameTime);
  m_curInput = SimInput::NONE;

  // 10. Clock.
  if (TimerProvider* timer = TimerProvider::GetProvider(TimerType::GAME_TIMER))
    timer->Set(CalculateSecondsLeft(m_gameState->m_gameTime), k_TIME_LIMIT_FRAMES, "{0}");

  // 11. The local player is out: results over the running match (repeats are ignored). A replay
  // runs on to its record's last step instead: beyond it the local inputs are unknown.
  if (!m_playback && !m_gameState->m_playerStates[0].m_active) StateController::TransitionTo(State::RESULTS);
  if (m_playback && m_prevState && m_gameState->m_gameTime >= m_playback->LastStep()) {
    m_view.Render(m_prevState, m_gameState, 1.0f);
    StateController::TransitionTo(State::RESULTS);
    m_over = true;
    return false;
  }

  // 12. The match is over.
  if (!m_prevState) {
    m_view.Render(m_gameState, m_gameState, 1.0f);
    StateController::TransitionTo(State::RESULTS);
    m_over = true;
    HandOverRecord();
    return false;
  }

  // 13. What the step changed, to whoever listens (sounds, vibrations, effects).
  IssueFeedback(StepFeedback::Detect(*m_prevState, *m_gameState, Contains(DeadPlayers(), 0)));
  return true;
}

void GameFieldController::UpdateRoadsForTime(int gameTime) {
  m_scenery.UpdateRoadsForTime(gameTime, GetGameObject(), GetGameObject().GetComponent<StageScenery>());
}

// ---- Results --------------------------------------------------------------------------------------

int GameFieldController::CalculateSecondsLeft(int frame) {
  return static_cast<int>(0.499 + (k_TIME_LIMIT_FRAMES - frame) * (1.0 / 60.0));
}

void GameFieldController::RecordResults() {
  const int settled = ResultDatas.Count();
  int k = 0;
  for (auto e = m_gameState->GetResultsEnumerator(); e.MoveNext(); ++k) {
    if (k < settled) continue;
    const int i = e.Current();
    ResultDatas.Add(ResultData(i, e.CurrentRank(), CalculateSecondsLeft(e.CurrentDeathFrame()),
                               m_userInfos[i]->GetName(), m_userInfos[i]->GetRankId()));
  }
  // Fewer settled places than recorded (a state that went back): drop the extra, last first.
  for (int j = settled - 1; j >= k; --j) ResultDatas.RemoveAt(j);
}

std::vector<int> GameFieldController::DeadPlayers() const {
  std::vector<int> dead;
  dead.reserve(ResultDatas.Count());
  for (const ResultData& r : ResultDatas) dead.push_back(r.PlayerIndex);
  return dead;
}

// ---- Change detection -----------------------------------------------------------------------------

StepFeedback StepFeedback::Detect(const GameState& prev, const GameState& cur, bool localOut) {
  StepFeedback f;
  for (int i = 0; i < GameState::k_MAX_PLAYER_NUMBER; ++i) {
    const PlayerState& p = prev.m_playerStates[i];
    const PlayerState& c = cur.m_playerStates[i];
    if (!p.m_active) continue;
    if (p.m_stunEndTime != c.m_stunEndTime) {
      f.hit.push_back(i);
      f.collisionSound = true;
      if (i == 0) f.collisionVibration = true;
    }
    if (p.m_boostCount < c.m_boostCount || (p.m_tempBoostMult < c.m_tempBoostMult && c.m_tempBoostMult > FixedPoint::ONE)) {
      f.boost.push_back(i);
      f.boostSound = true;
    }
    if (p.m_invincibleEndTime != c.m_invincibleEndTime) {
      f.invincible.push_back(i);
    } else if (cur.m_gameTime >= p.m_invincibleEndTime) {
      f.stopInvincible.push_back(i);
    }
    if (!c.m_active) {
      f.deathSound = true;
      if (!localOut) f.deathVibration = true;
    }
    if (p.m_nextBulletType != BulletType::SUPER) {
      if (c.m_nextBulletType == BulletType::SUPER) {
        f.super.push_back(i);
        f.superAttackSound = true;
      } else {
        f.stopSuper.push_back(i);
      }
    }
  }
  return f;
}

void GameFieldController::IssueFeedback(const StepFeedback& f) {
  MatchEvents& out = *m_events;
  auto character = [this](int i) { return m_view.Character(i); };
  out.stepped.OnNext(f);
  for (int i : f.stopInvincible) out.loopingEffect.OnNext({i, character(i), LoopingEffect::INVINCIBLE, false});
  for (int i : f.stopSuper) out.loopingEffect.OnNext({i, character(i), LoopingEffect::SHOCK_WAVE, false});
  for (int i : f.hit)
    if (m_gameState->m_playerStates[i].m_hitOtherPlayer) out.bumped.OnNext({i, character(i)});
  for (int i : f.boost) out.spedUp.OnNext({i, character(i)});
  for (int i : f.super) out.loopingEffect.OnNext({i, character(i), LoopingEffect::SHOCK_WAVE, true});
  for (int i : f.invincible) out.loopingEffect.OnNext({i, character(i), LoopingEffect::INVINCIBLE, true});
}

// ---- Kills and crowns -----------------------------------------------------------------------------

namespace {
std::vector<int> KillCounts(const std::vector<IUserInfo*>& users) {
  std::vector<int> counts(users.size());
  for (size_t i = 0; i < users.size(); ++i) counts[i] = users[i]->GetKillCountForBattle();
  return counts;
}
}  // namespace

void GameFieldController::AddKill(int killerId, int deadId) {
  m_events->kill.OnNext({killerId, deadId});
  if (killerId >= 0 && killerId < m_player_number)
    m_userInfos[killerId]->SetKillCountForBattle(m_userInfos[killerId]->GetKillCountForBattle() + 1);
  m_playersWithKill.Add(killerId);
  const std::vector<int> dead = DeadPlayers();
  m_mostKills = 0;
  for (int i = 0; i < m_player_number; ++i)
    if (!Contains(dead, i)) m_mostKills = std::max(m_mostKills, m_userInfos[i]->GetKillCountForBattle());
}

void GameFieldController::UpdatePlayerRanking() {
  if (m_playersWithKill.Empty()) return;
  std::vector<int> ranked = RankedPlayersList.Value();
  const std::vector<int> counts = KillCounts(m_userInfos);
  for (int killer : m_playersWithKill)
    if (killer >= 0 && killer < m_player_number) KillRanking::MoveUp(ranked, killer, counts);
  RankedPlayersList.SetValueAndForceNotify(ranked);
  const std::vector<int> winners = WinningPlayers();
  for (int i = 0; i < m_player_number; ++i) {
    m_events->crown.OnNext({i, Contains(winners, i)});
    if (auto* sign = m_view.PlayerObjs()[i] ? m_view.PlayerObjs()[i]->GetComponentInChildren<PlayerSignboardController>(true) : nullptr)
      sign->SetCrown(Contains(winners, i));
  }
  m_playersWithKill.Clear();
}

std::vector<int> GameFieldController::WinningPlayers() const {
  const std::vector<int> dead = DeadPlayers();
  return KillRanking::Winning(RankedPlayersList.Value(), KillCounts(m_userInfos), m_mostKills,
                              [&dead](int p) { return Contains(dead, p); });
}

// ---- Debug ----------------------------------------------------------------------------------------

void GameFieldController::DebugKillThemAll() {
  if (!m_playStarted || m_over) return;
  m_recorder.MarkTampered();
  m_gameState->DebugKillThemAll();
}
void GameFieldController::DebugLoseBulletHit() {
  if (!m_playStarted || m_over) return;
  m_recorder.MarkTampered();
  m_gameState->DebugPlayerKill(PlayerDeadReason::BULLET_HIT);
}
void GameFieldController::DebugLoseSpecialHit() {
  if (!m_playStarted || m_over) return;
  m_recorder.MarkTampered();
  m_gameState->DebugPlayerKill(PlayerDeadReason::SPECIAL_HIT);
}
void GameFieldController::DebugLoseTimeLimit() {
  if (!m_playStarted || m_over) return;
  m_recorder.MarkTampered();
  m_gameState->DebugPlayerKill(PlayerDeadReason::TIME_LIMIT);
}
void GameFieldController::DebugLoseStageFall() {
  if (!m_playStarted || m_over) return;
  m_recorder.MarkTampered();
  m_gameState->DebugPlayerKill(PlayerDeadReason::STAGE_FALL);
}
void GameFieldController::DebugPopSpecialItem() {
  if (!m_playStarted || m_over) return;
  m_recorder.MarkTampered();
  m_gameState->DebugPopItem(ItemType::SUPER_ATTACK);
}
void GameFieldController::DebugPopBoostItem() {
  if (!m_playStarted || m_over) return;
  m_recorder.MarkTampered();
  m_gameState->DebugPopItem(ItemType::BOOST);
}

// ---- Record ---------------------------------------------------------------------------------------

void GameFieldController::HandOverRecord() {
  if (m_playback || m_recordHandedOver || !m_gameState || !m_recorder.Stepped() || m_recorder.Tampered()) return;
  m_recordHandedOver = true;
  const auto& keep = MatchSettings::Current().onMatchRecorded;
  if (!keep) return;
  int place = 0;
  for (auto e = m_gameState->GetResultsEnumerator(); e.MoveNext();)
    if (e.Current() == 0) place = e.CurrentRank();
  MatchRecord record = m_recorder.Finish();
  record.place = place;
  record.kills = m_userInfos.empty() ? 0 : m_userInfos[0]->GetKillCountForBattle();
  keep(record, place);
}

// ---- Tear-down ------------------------------------------------------------------------------------

void GameFieldController::OnDestroy() {
  HandOverRecord();
  if (m_subjectPlayerDead) m_subjectPlayerDead->OnCompleted();
  m_subjectPlayerDead.reset();
  // Both states go back: leaving a match early would otherwise leak one snapshot per match.
  if (m_gameState) Pool<GameState>::Free(m_gameState);
  if (m_prevState) Pool<GameState>::Free(m_prevState);
  m_gameState = m_prevState = nullptr;
  m_events->effectsReleased.OnNext(Unit{});
  CameraController::SetFieldController(this, false);
}

}  // namespace gf
