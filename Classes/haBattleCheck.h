#pragma once
#include <string>
#include <vector>

class haGameModel;
class haResourceManager;

// Whether a battle holds together as the rules leave it between turns: every present being has a
// kind and stands on exactly one cell that holds it, every stack names present beings, the queue
// names each being at most once and its cursor a being that can play, and every number and id is
// one the content allows. What a battle save says is checked with it before the game trusts it,
// and the simulator checks every turn of every battle it plays with it.
class haBattleCheck {
public:
    explicit haBattleCheck(const haResourceManager& content);

    // Each fault of `model` in a few words, beings first, then cells and the queue; none for a
    // whole battle.
    std::vector<std::string> Problems(haGameModel& model) const;

private:
    void CheckBeings(haGameModel& model, std::vector<std::string>& problems) const;
    void CheckCells(haGameModel& model, std::vector<std::string>& problems) const;
    void CheckQueue(haGameModel& model, std::vector<std::string>& problems) const;

    const haResourceManager& content;
    // The widest magnitudes the content itself may hold.
    double healthLimit;
    double powerLimit;
    double durationLimit;
    double chanceLimit;
};
