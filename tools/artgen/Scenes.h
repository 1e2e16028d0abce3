/*
 * Declares the scene functions, which share the SceneFunction signature so that the table in
 * Scenes.cpp can hold their addresses. They return nothing, so draw_scene reports success once the
 * chosen one has run.
 */
#pragma once

#include "tools/artgen/SceneKit.h"

// Every village scene; the table names them in its glyph column.
namespace scenes {
// A new scene needs a declaration here and a table entry; the entry's text, not the function's
// name, is what a glyph must match.
void sawmill(const Scene &s);
void clay_pit(const Scene &s);
void iron_mine(const Scene &s);
void farm(const Scene &s);
void village_centre(const Scene &s);
void empty_plot(const Scene &s);
void storehouse(const Scene &s);
void granary(const Scene &s);
void camp(const Scene &s);
void spear_yard(const Scene &s);
void archery(const Scene &s);
void stable(const Scene &s);
void forge(const Scene &s);
void market(const Scene &s);
void herb_pavilion(const Scene &s);
void fire_temple(const Scene &s);
void lookout(const Scene &s);
void gate(const Scene &s);
void embassy(const Scene &s);
void house_of_knowledge(const Scene &s);
void cave(const Scene &s);
void shadow_tower(const Scene &s);
void carpentry(const Scene &s);
void furnace(const Scene &s);
void kiln(const Scene &s);
void windmill(const Scene &s);
void town_hall_mud(const Scene &s);
void town_hall_columns(const Scene &s);
void town_hall_terrace(const Scene &s);
void town_hall_palace(const Scene &s);
} // namespace scenes
