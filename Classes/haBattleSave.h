#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "haSingleton.h"

class haGameModel;

// Keeps the live battle in battle.sav beside the settings store, so a game that is killed
// (or sent away and never brought back) resumes at the start of the turn it was in: the match
// settings that built it, the model by ids and values, the queue, the take-back layers and a
// checksum. Built on the model's public fields and accessors only, never on its layout.
class haBattleSave : public haSingleton<haBattleSave> {
public:
    static constexpr int kVersion = 1;

    haBattleSave();
    ~haBattleSave() override;

    // The folder of the settings store, so every platform keeps both in one place.
    static std::string Path();
    // Present from Continue until the resumed turn is live.
    static std::string ResumingMarkerPath();
    // The hash that ha-sim prints for a model: health, presence, cell and effect count of every
    // being, then the queue. Equal models give equal fingerprints on every platform.
    static uint64_t Fingerprint(haGameModel& model);

    // The body with its checksum line, as the file holds it.
    static std::string Sealed(const std::string& body);
    // What keeps a save's whole text from being resumed with this content, in the words of the
    // line that sets such a file aside; empty when nothing does.
    static std::string Problem(const std::string& text);

    // A new battle is starting on the board: an old save no longer applies.
    void BeginBattle();
    // The live battle's turn has begun: the turn count goes up and the battle is written.
    void SaveTurnStart();
    // The current turn begins again (taken back): written again, at the same turn count.
    void SaveRestartedTurn();
    // The game goes to the background: what was written at this turn's start, written again.
    void SaveAgain();
    // The battle has ended: nothing is left to resume.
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

    int GetTurn() const { return turn; }

private:
    struct Saved;
    // Writes `text`; false (logged) when the file could not be replaced.
    bool Write(const std::string& text);
    void WriteLive();
    // Reads and checks the file; null (with the file moved aside and logged) when it is unusable.
    std::unique_ptr<Saved> Read();
    // Null, with `problem` set, when the text cannot be resumed.
    static std::unique_ptr<Saved> Parse(std::string text, std::string& problem);
    // Moves the file aside with the one line that says why.
    static void SetAside(const std::string& problem);

    int turn = 0;
    // Set by Resume, taken by ApplyToNewBattle.
    std::unique_ptr<Saved> pending;
    // The resumed turn's start is written again without counting a new turn.
    bool resumedTurn = false;
    std::string lastWritten;
    std::function<void()> finishedHook;
    std::function<void(WriteFailure)> writeFailureHook;
    bool writeFailureTold = false;
};
