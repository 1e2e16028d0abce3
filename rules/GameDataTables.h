#pragma once

#include "rules/BuildingDefinition.h"
#include "rules/ResearchNode.h"
#include "rules/UnitDefinition.h"

// Builders of GameData's static tables, each in its own file. GameData calls
// them once from its constructor; they hold the game's fixed figures.

// The 22 troop kinds in table order; `fear` and `power` are left for
// GameData to derive.
UnitTable build_unit_table();

// The village's 37 buildings in table order.
BuildingTable build_building_table();

// The display names of the four resources, in the order wood, clay, iron, food.
ResourceInfoTable build_resource_info();

// The 40 researches in four categories of ten.
ResearchTree build_research_tree();
