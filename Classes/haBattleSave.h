#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "haSingleton.h"

class haGameModel;

// Keeps the live battle in battle.sav beside the settings store, so a game that is killed
// (or sent away and never brought back) resumes at the start of the turn it was in: the match
// settings that built it, the battle's seed, the model by ids and values, the queue, the
// take-back layers, the acting being's reach and targets and a checksum. Built on the model's
// public fields and accessors only, never on its layout.
class haBattleSave : public haSingleton<haBattleSave> {
public:
    static constexpr int kVersion = 2;
    // Kept no seed nor reach: read with a seed taken from the file, the reach found again.
    static constexpr int kFirstVersion = 1;

    haBattleSave();
    ~haBattleSave() override;

    // The folder of the settings store, so every platform keeps both in one place.
    static std::string Path();
    // Present from Continue until the resumed turn is live.
    static std::string ResumingMarkerPath();
    // The hash that ha-sim prints for a model: health, presence, cell and effect count of every
    // being, then the queue. Equal models give equal fingerprints on every platform.
    static uint64_t Fingerprint(haGameModel& model);

    // The match settings, the turn count and `model`, as battle.sav begins: what a search
    // elsewhere (the browser's worker) needs to build the same battle.
    std::string DescribeBattle(haGameModel& model) const;
    // Sets the match settings a description names and builds a model from them with its saved
    // values laid over. Null, with `problem` set, when the description is unreadable or does not
    // fit the content.
    static std::unique_ptr<haGameModel> RebuildBattle(const std::string& description, std::string& problem);

    // The body with its checksum line, as the file holds it.
    static std::string Sealed(const std::string& body);
    // What keeps a save's whole text from being resumed with this content, in the words of the
    // line that sets such a file aside; empty when nothing does.
    static std::string Problem(const std::string& text);

    // A new battle is starting on the board: an old save no longer applies. Logs the battle's seed.
    void BeginBattle();
    // The live battle's turn has begun, or begun again (taken back): the battle is written.
    void SaveTurnStart();
    // The game goes to the background: what was written at this turn's start, written again.
    void SaveAgain();
    // The battle has ended: nothing is left to resume. Logs its last turn, fingerprint and seed.
    void FinishBattle();
    // The player has left the battle for good (a campaign mission given up).
    void GiveUpBattle();

    // Whether battle.sav holds a battle that can be resumed with this content. A damaged one
    // is moved aside (battle.sav.corrupt-<time>) with one log line and reads as none.
    bool CanResume();
    // Reads battle.sav and writes its match settings, so the board that is built next takes it
    // up in ApplyToNewBattle. False (nothing changed) when it cannot be resumed.
    bool Resume();
    // At the program's start: a save that was being resumed when the program last died (its
    // resumed turn never became live) is moved aside with one line, so whatever in it stopped
    // the program is not met again at every start.
    void SetAsideInterruptedResume();
    // Called by the board right after it built the model and started its queue: when a resume
    // is pending, the live model and the take-back layers become the saved ones. False when
    // this is a new battle.
    bool ApplyToNewBattle(haGameModel& live);

    // Told when the battle ends (the desktop program's --autoplay quits then).
    void SetFinishedHook(std::function<void()> hook) { finishedHook = std::move(hook); }
    // Why a turn of the battle could not be written.
    enum class WriteFailure { DeviceFull, FolderNotWritable };
    // Told once a battle, at the first turn start that cannot be written; the battle plays on
    // and the file keeps the last turn that was written whole.
    void SetWriteFailureHook(std::function<void(WriteFailure)> hook) { writeFailureHook = std::move(hook); }

private:
    struct Saved;
    // Hands `text` to the file writer; `done` is told whether it replaced the file (a failure
    // is logged).
    void Write(const std::string& text, std::function<void(bool)> done = {});
    void WriteLive();
    // Reads and checks the file; null (with the file moved aside and logged) when it is unusable.
    std::unique_ptr<Saved> Read();
    // Null, with `problem` set, when the text cannot be resumed.
    static std::unique_ptr<Saved> Parse(std::string text, std::string& problem);
    // Moves the file aside with the one line that says why.
    static void SetAside(const std::string& problem);

    // A write that failed, told to the hook on the game's own thread: the writer's thread only
    // leaves its WriteFailure here (-1: none). Shared, so a write still on its way outlives us.
    void TellWriteFailure();

    // Set by Resume, taken by ApplyToNewBattle.
    std::unique_ptr<Saved> pending;
    std::string lastWritten;
    std::function<void()> finishedHook;
    std::function<void(WriteFailure)> writeFailureHook;
    bool writeFailureTold = false;
    std::shared_ptr<std::atomic<int>> failedWrite = std::make_shared<std::atomic<int>>(-1);
    // From a resumed battle's start until its first turn is written.
    bool resuming = false;
};
