// The sites and camps of the draw pass, with the names over them.
#include "worldmap/WorldMapPainter.h"

#include "map/MapRelations.h"
#include "map/WorldTerrain.h"
#include "state/GameManager.h"
#include "worldmap/MapPictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Fills the disc drawn for a village whose picture cannot be had.
const QColor MISSING_PICTURE(255, 0, 0);
const QColor NAME_PLATE = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.55f);
const QColor NAME_TEXT(255, 255, 255);
const QColor CAMP_EDGE = QColor::fromRgbF(0.2f, 0.72f, 0.35f, 0.95f);
const QColor CAMP_DOT = QColor::fromRgbF(0.25f, 0.82f, 0.4f, 0.96f);
constexpr double OWN_OUTLINE = 1.7;
constexpr double OTHER_OUTLINE = 2.4;
constexpr double CAMP_OUTLINE = 2.5;
// A name plate's padding around its text.
constexpr double PLATE_PAD_X = 16.0;
// Both paddings are totals for the two sides together: 8 left and right, 2 above and below.
constexpr double PLATE_PAD_Y = 4.0;

// A square picture of `side` pixels centred on a point, at whole pixels.
QPoint picture_corner(QPointF centre, int side) {
    // Adding a half and taking the floor rounds halves upward on both sides of zero, so -2.5
    // becomes -2 where lround would give -3. Pictures therefore step evenly as they are panned
    // over the view's edge. A side of 33 around 100.3 starts at 84.
    return QPoint(int(std::floor(centre.x() - side / 2.0 + 0.5)),
                  int(std::floor(centre.y() - side / 2.0 + 0.5)));
}

// A cell's square at whole pixels, as the ground's copies are placed.
QPoint cell_corner(const QRectF &cell) {
    return QPoint(int(std::floor(cell.left() + 0.5)), int(std::floor(cell.top() + 0.5)));
}

// At least one pixel, so a far zoom does not ask for an empty picture: 0.3 rounds to 0 and becomes
// 1.
int whole_side(double side) {
    return std::max(1, int(std::lround(side)));
}

} // namespace

// Returns the measured and laid-out text for a name, made on first use. The reference points into
// the cache, which a later call may clear or grow, so use it before asking for another plate.
const WorldMapPainter::NamePlate &WorldMapPainter::name_plate(const QFont &font, const QString &text) {
    // The cache serves one font at a time. Calls that switch between two fonts would empty it each
    // time, so a pass should keep to one.
    if (font != m_name_plate_font) {
        m_name_plates.clear();
        m_name_plate_font = font;
    }
    auto found = m_name_plates.find(text);
    if (found != m_name_plates.end())
        return found.value();
    // Sites come and go, names seldom change: a few hundred entries at most
    // per size, and a new size starts over.
    NamePlate plate;
    plate.width = QFontMetricsF(font).horizontalAdvance(text);
    plate.text.setText(text);
    // Names are shown letter for letter. Left to detect the format, QStaticText could read a name
    // with tags in it as rich text.
    plate.text.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    plate.text.setTextOption(option);
    plate.text.setPerformanceHint(QStaticText::AggressiveCaching);
    // Does the layout now, for an untransformed painter, so the draw itself has little left to do.
    plate.text.prepare(QTransform(), font);
    return m_name_plates.insert(text, plate).value();
}

void WorldMapPainter::draw_name_plate(QPainter &painter, const QFont &font, const QString &text,
                                      QPointF centre) {
    if (text.isEmpty())
        return;
    const NamePlate &plate = name_plate(font, text);
    const QFontMetricsF metrics(font);
    const double h = metrics.height();
    // For a text 84 wide centred at x 200, the box is 100 wide and starts at 150, and the text
    // starts at 158.
    const QRectF box(centre.x() - (plate.width + PLATE_PAD_X) / 2.0, centre.y() - (h + PLATE_PAD_Y) / 2.0,
                     plate.width + PLATE_PAD_X, h + PLATE_PAD_Y);
    painter.fillRect(box, NAME_PLATE);
    painter.setFont(font);
    painter.setPen(NAME_TEXT);
    // The line's top, so its baseline sits an ascent below: centred on the point.
    painter.drawStaticText(QPointF(centre.x() - plate.width / 2.0, centre.y() - h / 2.0), plate.text);
}

// Draws each village in view as a picture with its name or, at lower detail, as a dot, then its
// outline. The painter's antialiasing is switched on just around the discs and is off afterwards.
void WorldMapPainter::draw_villages(QPainter &painter, const WorldMapScene &scene, const MapDetail &detail) {
    const MapCamera &camera = scene.camera;
    const double s = camera.cell_pixels();
    const QRectF view(QPointF(0.0, 0.0), camera.view_size);
    const GameState *state = scene.game && scene.game->state ? &*scene.game->state : nullptr;
    QFont font = scene.name_font;
    // Qt refuses a pixel size of zero or less, so the size is kept at 1 or more.
    font.setPixelSize(std::max(detail.name_size, 1));
    const double name_height = detail.names ? QFontMetricsF(font).height() + PLATE_PAD_Y : 0.0;
    const bool has_enemy = m_pictures.has_entity(MapPictures::Entity::village_enemy);

    for (const std::shared_ptr<WorldVillage> &entry : scene.visible_villages) {
        if (!entry)
            continue;
        const WorldVillage &site = *entry;
        const QRectF cell = cell_rect(camera, site.pos);
        const QPointF centre = cell.center();
        // The picture spreads over the neighbours; off screen nothing of it shows.
        QRectF reach = cell.adjusted(-s, -s, s, s);
        if (detail.names && !site.name.isEmpty()) {
            const double half = (name_plate(font, site.name).width + PLATE_PAD_X) / 2.0;
            // The same spot where the plate is drawn further down. The two must change together,
            // or names would vanish at the view's edge while still partly in sight.
            const QPointF plate_centre(cell.left() + s * 0.5, cell.top() + s * 0.9);
            reach |= QRectF(plate_centre.x() - half, plate_centre.y() - name_height / 2.0, 2.0 * half,
                            name_height);
        }
        // With the plate included, a village just off screen is still drawn when its long name
        // reaches into view.
        if (!reach.intersects(view))
            continue;
        const QColor relation = MapRelations::_get_village_border_color(state, site);

        if (detail.village_pictures) {
            const double k = site.pos == camera.pressed_village_cell ? VILLAGE_PRESSED_SCALE : 1.0;
            const double side = s * VILLAGE_VISUAL_SCALE * k;
            // Rebels are tested first, then the player's own. An ally shares the enemy picture and
            // gets the player's one just when there is no enemy picture; the outline's colour
            // still tells the relation.
            MapPictures::Entity picture = MapPictures::Entity::village_enemy;
            if (site.rebel())
                picture = MapPictures::Entity::rebel;
            else if (site.is_player)
                picture = MapPictures::Entity::village_player;
            else if (MapRelations::_is_allied_village(state, site) && !has_enemy)
                picture = MapPictures::Entity::village_player;
            const QPixmap pixmap = m_pictures.entity(picture, whole_side(side));
            if (!pixmap.isNull()) {
                // Centred by the width the picture really has, which need not be the side asked
                // for.
                painter.drawPixmap(picture_corner(centre, pixmap.width()), pixmap);
            } else {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(Qt::NoPen);
                painter.setBrush(MISSING_PICTURE);
                painter.drawEllipse(centre, s * 2.0 / 3.0, s * 2.0 / 3.0);
                painter.setRenderHint(QPainter::Antialiasing, false);
            }
            if (detail.names)
                draw_name_plate(painter, font, site.name,
                                QPointF(cell.left() + s * 0.5, cell.top() + s * 0.9));
        } else {
            // The dot grows with the cell between two limits: a cell of 10 pixels gives 2.8, below
            // about 7 it stays at 2 and above about 16 at 4.5.
            const double radius = std::clamp(s * 0.28, 2.0, 4.5);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(relation);
            painter.drawEllipse(centre, radius, radius);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }

        // Drawn last, so the outline lies over the picture and the name plate.
        if (detail.tiles)
            painter.drawPixmap(cell_corner(cell),
                               m_sprites.outline(relation, site.is_player ? OWN_OUTLINE : OTHER_OUTLINE, s));
    }
}

// Goes through all the game's camps and not a list already cut to the view, so each one is checked
// here for its position, the view and whether the player may see it. Without a loaded game nothing
// is drawn.
void WorldMapPainter::draw_camps(QPainter &painter, const WorldMapScene &scene, const MapDetail &detail) {
    if (!scene.game || !scene.game->state)
        return;
    const MapCamera &camera = scene.camera;
    const double s = camera.cell_pixels();
    const QRectF view(QPointF(0.0, 0.0), camera.view_size);
    const bool pictures = detail.tiles && m_pictures.has_entity(MapPictures::Entity::camp);
    // Scaled when the first camp in view needs it.
    QPixmap picture;

    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const std::shared_ptr<WorldCamp> &camp : std::as_const(scene.game->state->world_camps)) {
        // A camp may have no position or one that is not finite. Turning NaN or infinity into an
        // int is undefined, so these are left out first.
        if (!camp || !camp->pos || !std::isfinite(camp->pos->x()) || !std::isfinite(camp->pos->y()))
            continue;
        // The floor keeps negative positions in their own cell: -0.2 belongs to -1, while a plain
        // cast would give 0. The clamp keeps huge values within what an int can hold.
        const QPoint at(int(std::clamp(std::floor(camp->pos->x()), -1.0e6, 1.0e6)),
                        int(std::clamp(std::floor(camp->pos->y()), -1.0e6, 1.0e6)));
        const QRectF cell = cell_rect(camera, at);
        if (!cell.adjusted(-s, -s, s, s).intersects(view))
            continue;
        // Asked after the view test, so camps off screen do not cost this check.
        if (!scene.game->is_camp_visible_to_player(camp.get()))
            continue;
        const QPointF centre = cell.center();
        // All camps share one size, so the picture is fetched once and reused. If it comes back
        // null, this camp is drawn as a dot and the next one tries again.
        if (pictures && picture.isNull())
            picture = m_pictures.entity(MapPictures::Entity::camp, whole_side(s * CAMP_VISUAL_SCALE));
        if (!picture.isNull()) {
            painter.drawPixmap(picture_corner(centre, picture.width()), picture);
            painter.drawPixmap(cell_corner(cell), m_sprites.outline(CAMP_EDGE, CAMP_OUTLINE, s));
        } else {
            // A cell of 15 pixels gives 4.5; at 10 and below the dot stays at 3, and from 20 up at
            // 6.
            const double radius = std::clamp(s * 0.3, 3.0, 6.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(CAMP_DOT);
            painter.drawEllipse(centre, radius, radius);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}
