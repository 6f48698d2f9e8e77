#pragma once
// Keeps the running routines of an Engine and resumes them in the frame phase their wait names.
#include "platform/core/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace pf {

class RoutineScheduler {
public:
    enum class Wait { None, NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, PhysicsStep, Routine };
    enum class Phase { Frame, EndOfFrame, PhysicsStep };

    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* host, Routine routine);
    void Stop(uint64_t id);
    void StopAll(const Behaviour* host);
    bool IsRunning(uint64_t id) const;
    void Resume(Phase phase);
    // Drops the entries of finished and stopped routines (not while one is being resumed).
    void Sweep();
    void Clear();
    size_t Count() const { return entries_.size(); }

    // Called by the waits from inside the running routine.
    void SetWait(uint64_t id, Wait kind, double value = 0.0);
    void SetCondition(uint64_t id, Wait kind, std::function<bool()> condition);
    void SetAwaited(uint64_t id, uint64_t other);

private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle handle;
        Behaviour* host = nullptr;
        Wait wait = Wait::None;
        double until = 0.0;
        std::function<bool()> condition;
        uint64_t awaited = 0;
        uint64_t suspendFrame = 0;
        uint64_t suspendStep = 0;
        uint64_t endOfFrameResumed = 0;  // frame of the last end-of-frame resume
        bool running = false;
        bool dead = false;
    };
    bool Ready(const Entry& e, Phase phase) const;
    void Step(Entry& e);
    void Kill(Entry& e);
    Entry* Find(uint64_t id) const;

    std::vector<std::unique_ptr<Entry>> entries_;  // in start order
    std::unordered_map<uint64_t, Entry*> byId_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;
    bool deadKept_ = false;  // an entry was killed since the last sweep that emptied them all
};

}  // namespace pf
