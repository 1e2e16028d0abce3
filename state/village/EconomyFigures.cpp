#include "state/village/EconomyFigures.h"

#include "rules/GameFormulas.h"
#include "state/records/GameState.h"

bool EconomyFigures::is_current(const GameState &state) {
    if (m_state != &state || m_building_revision != BuildingRevision::current())
        return false;
    // The lists compare equal at once while they share their data; a write
    // to the state's list parts them. One that was parted without a change
    // (a write access that wrote nothing) is shared again.
    const QStringList &researches = state.village.completed_researches;
    if (m_researches.constData() == researches.constData() && m_researches.size() == researches.size())
        return true;
    if (m_researches != researches)
        return false;
    m_researches = researches;
    return true;
}

const EconomyFigures::Figures &EconomyFigures::figures(const GameState &state, const GameFormulas &formulas) {
    if (is_current(state))
        return m_figures;
    // Read before working them out: were the work itself to move the
    // revision, the next question would work them out again rather than
    // trust stale figures.
    const std::uint64_t revision = BuildingRevision::current();
    for (const char *resource : RESOURCE_IDS) {
        const QString id = QString::fromLatin1(resource);
        set_resource_amount(m_figures.production_per_hour, id, formulas.resource_production_per_hour(id));
        set_resource_amount(m_figures.caps, id, static_cast<double>(formulas.resource_storage_cap(id)));
    }
    m_state = &state;
    m_building_revision = revision;
    m_researches = state.village.completed_researches;
    return m_figures;
}
