/*
 * Stores the ball, trail and rider build functions in the configuration's slots, replacing
 * whatever those slots held before.
 */
#include "runner/models/ModelBuilders.h"

#include "data/GameConfigSO.h"
#include "runner/models/BallModel.h"
#include "runner/models/RiderModel.h"
#include "runner/models/TrailModel.h"

void InstallModelBuilders(GameConfigSO& config) {
    config.ballBuilder = BuildBallModel;
    config.ballDisplayBuilder = BuildBallDisplay;
    config.trailBuilder = BuildTrailModel;
    config.riderBuilder = BuildRiderModel;
    config.riderDisplayBuilder = BuildRiderDisplay;
}
