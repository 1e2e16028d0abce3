/*
 * Places rebel villages one at a time on free land and gives each a level, a garrison and a power
 * figure. Distance from the centre sets the level, the level sets a power range, and a random
 * target in that range is spent on troops. OccupiedCells carries the taken cells from one village
 * to the next. The steps share one random source, so adding, dropping or reordering a draw changes
 * what follows in a seeded world.
 */
#include "map/RebelGenerator.h"

#include "rules/GameData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LIMIT = WorldTerrain::WORLD_LIMIT;
constexpr int RIM_LEVEL_CAP = 3;
constexpr int CORE_LEVEL_FLOOR = 17;
constexpr double RIM_RATIO = 0.88;
constexpr double CORE_RATIO = 0.12;
constexpr int COMPOSE_PASSES = 500;
constexpr qint64 MAX_BATCH = 24;
// A unit a little above what is left may still be chosen.
constexpr double AFFORDABLE_SLACK = 1.08;

bool inside_world(QPoint cell) {
    return cell.x() >= -LIMIT && cell.x() <= LIMIT && cell.y() >= -LIMIT && cell.y() <= LIMIT;
}

std::size_t cell_index(QPoint cell) {
    // Meant only for cells inside the world: the shift by LIMIT makes both coordinates start at 0,
    // with (-LIMIT, -LIMIT) at index 0.
    return std::size_t(cell.y() + LIMIT) * WorldTerrain::WORLD_SIZE + std::size_t(cell.x() + LIMIT);
}

} // namespace

OccupiedCells::OccupiedCells()
    : m_cells(std::size_t(WorldTerrain::WORLD_SIZE) * WorldTerrain::WORLD_SIZE, false) {}

void OccupiedCells::mark(QPoint cell) {
    if (inside_world(cell))
        m_cells[cell_index(cell)] = true;
}

bool OccupiedCells::is_occupied(QPoint cell) const {
    // Outside the world counts as taken, and that test comes first so that no index is worked out
    // for such a cell.
    return !inside_world(cell) || m_cells[cell_index(cell)];
}

double RebelGenerator::distance_ratio(QPoint cell) {
    const double x = cell.x();
    const double y = cell.y();
    // The divisor is the distance to a corner, so a corner is 1 while the middle of an edge is
    // only about 0.71.
    return std::clamp(std::sqrt(x * x + y * y) / (std::sqrt(2.0) * LIMIT), 0.0, 1.0);
}

int RebelGenerator::rebel_level_for(QPoint cell, int jitter) {
    const double d = distance_ratio(cell);
    // At a ratio of 0.5 the power term is about 0.566, times 19 is 10.8, rounded to 11, so the
    // level is 12 before jitter.
    const int nearness = int(std::round(std::pow(1.0 - d, 0.82) * 19.0));
    int level = std::clamp(1 + nearness + jitter, 1, 20);
    // Applied after the jitter, which therefore cannot lift a rim cell above 3 or pull a core cell
    // below 17.
    if (d > RIM_RATIO)
        level = std::min(level, RIM_LEVEL_CAP);
    else if (d < CORE_RATIO)
        level = std::max(level, CORE_LEVEL_FLOOR);
    return level;
}

double RebelGenerator::rebel_power_minimum(int level) {
    return 25.0 * std::pow(REBEL_POWER_GROWTH, level - 1);
}

TroopCounts RebelGenerator::_compose_rebel_troops(double target_power) {
    struct Candidate {
        QString unit_id;
        double power; // on the scale where the weakest unit is 1
    };
    TroopCounts garrison;
    std::vector<Candidate> candidates;
    for (const auto &[unit_id, row] : m_data.UNITS()) {
        if (!row.is_spy)
            candidates.push_back({unit_id, row.power});
    }
    if (candidates.empty())
        return garrison;
    std::shuffle(candidates.begin(), candidates.end(), m_random);

    // At least 1, so the loop runs and a non-empty candidate list yields some troops.
    double remaining = std::max(target_power, 1.0);
    std::vector<const Candidate *> affordable;
    for (int pass = 0; pass < COMPOSE_PASSES && remaining >= 1.0; ++pass) {
        affordable.clear();
        for (const Candidate &candidate : candidates) {
            if (candidate.power <= remaining * AFFORDABLE_SLACK)
                affordable.push_back(&candidate);
        }
        // When each unit is too strong for what is left, the first of the shuffled list is taken
        // anyway. The pointers lead into candidates, which must not change during the loop.
        const Candidate &chosen = affordable.empty()
                                      ? candidates.front()
                                      : *affordable[std::size_t(m_random.bounded(int(affordable.size())))];
        // The floor of 1 rules out a division by zero and makes each pass lower remaining by at
        // least 1.
        const double unit_power = std::max(chosen.power, 1.0);
        // With 100 left, a unit of power 6 allows a batch of 1 to 16, and one of power 2 allows 1
        // to 24, not 50. The minimum of 1 covers a unit stronger than what is left.
        const qint64 most =
            std::min<qint64>(std::max<qint64>(qint64(std::floor(remaining / unit_power)), 1), MAX_BATCH);
        const qint64 batch = 1 + qint64(m_random.bounded(quint32(most)));
        garrison[chosen.unit_id] += batch;
        remaining -= unit_power * double(batch);
    }
    return garrison;
}

std::shared_ptr<WorldVillage> RebelGenerator::_create_random_rebel(OccupiedCells &occupied,
                                                                   qint64 &next_rebel_id) {
    for (int attempt = 0; attempt < PLACEMENT_TRIES; ++attempt) {
        // One draw per statement: the order of a call's arguments is the
        // compiler's choice, and a seeded world must be the same everywhere.
        // The row is drawn first, as the worlds made so far were.
        const int row = m_random.bounded(-LIMIT, LIMIT + 1);
        const int column = m_random.bounded(-LIMIT, LIMIT + 1);
        const QPoint cell(column, row);
        // The layout decides, not the cache: its grass square round the
        // home is only for looks.
        if (occupied.is_occupied(cell) ||
            m_terrain.get_tile_type_cached(cell.x(), cell.y()) == TerrainType::water)
            continue;

        // The upper bound is exclusive, so jitter runs from -2 to 2. It is drawn only once the
        // cell is accepted.
        const int level = rebel_level_for(cell, m_random.bounded(-2, 3));
        const double minimum = rebel_power_minimum(level);
        const double target = minimum + m_random.generateDouble() * (rebel_power_maximum(level) - minimum);
        TroopCounts garrison = _compose_rebel_troops(target);
        // Summed from the troops chosen, which can miss the target, and before the garrison is
        // moved into the record.
        double power = 0.0;
        for (const auto &[unit_id, count] : garrison)
            power += double(count) * m_data.unit_power_out_of_100(unit_id);

        auto rebel = std::make_shared<WorldVillage>();
        rebel->id = QStringLiteral("rebel_%1").arg(next_rebel_id);
        ++next_rebel_id;
        rebel->name = QStringLiteral("شورشی سطح %1").arg(level);
        rebel->pos = cell;
        rebel->is_player = false;
        rebel->is_rebel = true;
        rebel->rebel_level = level;
        rebel->rebel_troops = std::move(garrison);
        rebel->power = std::llround(power);
        rebel->town_hall_level = level;
        rebel->alliance_name = QStringLiteral("شورشیان");
        // Without this a later call could put another rebel on the same cell.
        occupied.mark(cell);
        return rebel;
    }
    // Every try hit a taken cell or water. The caller gets null, and next_rebel_id has not moved.
    return nullptr;
}
