#include "runner/NearbyPieces.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"

#include <glm/geometric.hpp>

#include <cmath>

NearbyPieces* NearbyPieces::Current() {
    NearbyPieces* field = current_.Get();
    return field && !field->IsDestroyPending() ? field : nullptr;
}

bool NearbyPieces::BallPosition(pf::Vec3& out) {
    const PlayerCon* player = PlayerCon::Ins();
    if (!player || !player->playerBall || !player->playerBall->transform) return false;
    out = player->playerBall->transform->Position();
    return true;
}

// std::floor's cell, without its library call (the build targets plain x86-64, which has no
// rounding instruction): the truncation, one lower for a negative fraction.
int NearbyPieces::CellOf(float v) {
    const float q = v / kCell;
    const int i = int(q);
    return float(i) > q ? i - 1 : i;
}

// The unsigned cast stops a negative cz from sign-extending over cx in the upper half.
std::int64_t NearbyPieces::CellKey(int cx, int cz) { return (std::int64_t(cx) << 32) ^ std::int64_t(std::uint32_t(cz)); }

void NearbyPieces::Add(pf::Behaviour& piece, Client& client, const pf::Vec3& at) {
    NearbyPieces* field = Current();
    if (!field) {
        field = pf::GameObject::Create("NearbyPieces")->AddComponent<NearbyPieces>();
        current_ = field;
    }
    const bool drawsOnly = client.NearStepDrawsOnly();
    field->cells_[CellKey(CellOf(at.x), CellOf(at.z))].push_back({pf::Ref<pf::Behaviour>(&piece), &client, at, drawsOnly});
    ++field->count_;
    field->windowStale_ = true;  // its cell may be new
    // The first look, wherever the ball is.
    if (pf::Vec3 ball; BallPosition(ball) && !(drawsOnly && pf::App::SkipsUnseenWork())) client.NearStep(ball);
}

void NearbyPieces::OnLateUpdate() {
    pf::Vec3 ball;
    if (!BallPosition(ball)) return;
    const int x0 = CellOf(ball.x - kRange), x1 = CellOf(ball.x + kRange);
    const int z0 = CellOf(ball.z - kRange), z1 = CellOf(ball.z + kRange);
    if (windowStale_ || x0 != windowRange_[0] || x1 != windowRange_[1] || z0 != windowRange_[2] ||
        z1 != windowRange_[3]) {
        window_.clear();
        for (int cx = x0; cx <= x1; ++cx)
            for (int cz = z0; cz <= z1; ++cz)
                if (const auto it = cells_.find(CellKey(cx, cz)); it != cells_.end()) window_.push_back(&it->second);
        windowRange_[0] = x0, windowRange_[1] = x1, windowRange_[2] = z0, windowRange_[3] = z1;
        windowStale_ = false;
    }
    const bool skipLooks = pf::App::SkipsUnseenWork();
    for (std::vector<Entry>* cell : window_) {
        std::vector<Entry>& entries = *cell;
        for (size_t i = 0; i < entries.size();) {
            Entry& e = entries[i];
            pf::Behaviour* piece = e.piece.Get();
            if (!piece || piece->IsDestroyPending()) {
                // Forgotten: swap the last one in and look at this slot again.
                e = std::move(entries.back());
                entries.pop_back();
                --count_;
                continue;
            }
            // A step may destroy or create pieces: they join or leave from the next frame on.
            Client* client = e.client;
            const pf::Vec3 at = e.at;
            const bool skip = skipLooks && e.drawsOnly;
            ++i;
            if (!skip && piece->IsActiveAndEnabled() && glm::distance(at, ball) <= kRange) client->NearStep(ball);
        }
    }
}
