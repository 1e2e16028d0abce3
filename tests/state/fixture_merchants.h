#pragma once

#include "fixture_village_jobs.h"

#include "state/records/MerchantShipment.h"
#include "state/records/WorldVillage.h"

#include <QPoint>

// A started game whose player belongs to "alliance_1" alone, with a
// Marketplace at level 1 (one merchant carrying 1000), stocks under the
// caps of 1000 and the own village at the centre of the map. Allies are
// added one by one.
struct MerchantsFixture : JobsFixture {
    std::shared_ptr<AllianceRecord> alliance;

    MerchantsFixture() {
        set_level("Marketplace", 1);
        alliance = gm->state->alliances.at(QStringLiteral("alliance_1"));
        alliance->members = {member(QStringLiteral("player"), village().name)};
        village().alliance_id = alliance->id;
        village().alliance_name = alliance->name;
        village().resources = {900.0, 900.0, 900.0, 900.0};
    }

    static AllianceMember member(const QString &id, const QString &name) {
        return {id, name, QStringLiteral("member"), 0, 0, 0, 0, 0};
    }

    // A rebel site of the world that the simulation runs, holding `stock`.
    void add_site(const QString &id, QPoint pos, ResourceAmounts stock = {}) {
        WorldVillage site;
        site.id = id;
        site.name = QStringLiteral("دهکده ") + id;
        site.pos = pos;
        site.is_rebel = true;
        site.rebel_level = 1;
        site.rebel_troops = TroopCounts{};
        gm->register_world_rebel(site);
        gm->state->ai_villages[id].resources = stock;
    }
    // The same site, and a member of the player's alliance.
    void add_ally(const QString &id, QPoint pos = {}, ResourceAmounts stock = {}) {
        add_site(id, pos, stock);
        alliance->members.push_back(member(id, QStringLiteral("دهکده ") + id));
    }
    // A member whose village the offline world does not simulate.
    void add_member_only(const QString &id, const QString &name = QStringLiteral("غایب")) {
        alliance->members.push_back(member(id, name));
    }

    ActionResult send(const QString &target_id, ResourceAmounts cargo) {
        return gm->send_merchant_resources(target_id, cargo);
    }
    std::vector<MerchantShipment> &shipments() { return village().merchant_shipments; }
    MerchantShipment &shipment(std::size_t index = 0) { return shipments().at(index); }
    // One frame's pass with the clock at `msec`.
    void pass_at(qint64 msec) {
        set_now(msec);
        gm->process_merchant_shipments();
    }
};
