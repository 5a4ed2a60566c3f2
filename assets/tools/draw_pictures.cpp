// Draws the game's pictures: the six die faces, the bare-table and empty-tray
// tiles, the three cup frames and the icons, each at 1x and at 2x.
//
//   draw_pictures OUTPUT_DIR
//
// Everything is computed; speckles come from a fixed-seed generator, so the
// files come out identical on every run.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QColor kTable(0, 255, 0);
const QColor kTray(192, 192, 192);
const QColor kCyan(0, 255, 255);
const QColor kPip(28, 28, 36);
const QColor kRedPip(222, 16, 24);

QString g_outDir;

void Save(const QImage& image, const QString& name) {
    const QString path = g_outDir + "/" + name;
    // Opaque pictures go out as plain 24-bit RGB, icons keep their alpha.
    const QImage out = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                               : image.convertToFormat(QImage::Format_RGB888);
    if (!out.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QString Suffix(int scale) {
    return scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
}

QImage Plain(int size, const QColor& colour) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// ---- die faces -------------------------------------------------------------

// Pip centres in 1x pixel units on the 31-pixel face. They sit on pixel
// centres (n + 0.5) so that an odd-sized pip covers whole pixels at 1x and an
// even-sized one at 2x.
constexpr double kLow = 7.5, kMid = 15.5, kHigh = 23.5;

struct Pip {
    double x, y;
};

int PipsOf(int face, Pip (&pips)[6]) {
    int n = 0;
    auto add = [&](double x, double y) { pips[n++] = {x, y}; };
    switch (face) {
        case 2:
            add(kHigh, kLow), add(kLow, kHigh);
            break;
        case 3:
            add(kHigh, kLow), add(kMid, kMid), add(kLow, kHigh);
            break;
        case 4:
            add(kLow, kLow), add(kHigh, kLow), add(kLow, kHigh), add(kHigh, kHigh);
            break;
        case 5:
            add(kLow, kLow), add(kHigh, kLow), add(kMid, kMid), add(kLow, kHigh), add(kHigh, kHigh);
            break;
        case 6:
            add(kLow, kLow), add(kLow, kMid), add(kLow, kHigh);
            add(kHigh, kLow), add(kHigh, kMid), add(kHigh, kHigh);
            break;
        default:
            add(kMid, kMid);
            break;
    }
    return n;
}

void DrawPip(QPainter& p, double cx, double cy, double d, const QColor& colour, int scale) {
    const double r = d / 2.0;
    if (scale > 1) {
        // At 2x there is room for a little depth: a darker lower rim.
        QRadialGradient g(cx - r * 0.3, cy - r * 0.35, r * 1.3);
        g.setColorAt(0.0, colour.lighter(135));
        g.setColorAt(0.6, colour);
        g.setColorAt(1.0, colour.darker(150));
        p.setBrush(g);
    } else {
        p.setBrush(colour);
    }
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(cx, cy), r, r);
}

QImage DieFace(int face, int scale) {
    const int size = 31 * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Black square frame, one pixel wide at 1x, with the white face rounded
    // inside it: the frame thickens into the corners, so the die reads as
    // rounded on the green table and on the grey tray alike.
    const double s = scale;
    const QRectF faceRect(1 * s, 1 * s, 29 * s, 29 * s);
    QLinearGradient shade(faceRect.topLeft(), faceRect.bottomRight());
    shade.setColorAt(0.0, QColor(255, 255, 255));
    shade.setColorAt(0.55, QColor(250, 250, 250));
    shade.setColorAt(1.0, QColor(222, 222, 226));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(faceRect, 4.5 * s, 4.5 * s);

    Pip pips[6];
    const int n = PipsOf(face, pips);
    for (int i = 0; i < n; ++i) {
        if (face == 1)
            DrawPip(p, pips[i].x * s, pips[i].y * s, 13 * s, kRedPip, scale);
        else
            DrawPip(p, pips[i].x * s, pips[i].y * s, 5 * s, kPip, scale);
    }
    return image;
}

// ---- cup -----------------------------------------------------------------

// A small fixed-seed generator (xorshift32): the same speckles on every run.
struct Speckles {
    std::uint32_t state = 0x2545F491u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x1000000);
    }
};

// Cup geometry in 1x pixels, local coordinates: x from the axis, y up from
// the centre of the base ellipse being 0 and the rim at -kHeight.
constexpr double kHeight = 74, kTopHalf = 31, kBaseHalf = 25;
constexpr double kTopDepth = 9, kBaseDepth = 7;  // half-heights of the ellipses

// Half-width and ellipse half-height of the cup at height t (0 base, 1 rim).
double HalfAt(double t) {
    return kBaseHalf + (kTopHalf - kBaseHalf) * t;
}
double DepthAt(double t) {
    return kBaseDepth + (kTopDepth - kBaseDepth) * t;
}

// The front half of the ellipse at height t, from left to right.
void FrontArc(QPainterPath& path, double t, bool leftToRight) {
    const double w = HalfAt(t), d = DepthAt(t), y = -kHeight * t;
    const QRectF box(-w, y - d, 2 * w, 2 * d);
    // Qt angles: 180 is the left end, the front (lower) half runs 180 -> 360.
    if (leftToRight)
        path.arcTo(box, 180, 180);
    else
        path.arcTo(box, 0, -180);
}

QPainterPath BodyPath() {
    QPainterPath path;
    path.moveTo(-kTopHalf, -kHeight);
    path.lineTo(-kBaseHalf, 0);
    FrontArc(path, 0, true);
    path.lineTo(kTopHalf, -kHeight);
    path.arcTo(QRectF(-kTopHalf, -kHeight - kTopDepth, 2 * kTopHalf, 2 * kTopDepth), 0, 180);
    path.closeSubpath();
    return path;
}

// Light falls from the upper left: a bright band left of the axis, the right
// side in shadow.
QLinearGradient BodyShade(double w) {
    QLinearGradient g(-w, 0, w, 0);
    g.setColorAt(0.00, QColor(58, 4, 8));
    g.setColorAt(0.14, QColor(118, 12, 18));
    g.setColorAt(0.30, QColor(170, 30, 30));
    g.setColorAt(0.36, QColor(196, 58, 46));
    g.setColorAt(0.44, QColor(160, 28, 28));
    g.setColorAt(0.70, QColor(102, 8, 14));
    g.setColorAt(0.90, QColor(52, 2, 6));
    g.setColorAt(1.00, QColor(36, 0, 4));
    return g;
}

// Lighting factor 0..1 across the body at local x (matches BodyShade).
double LightAt(double x, double w) {
    const double u = (x / w + 1) / 2;  // 0 left edge, 1 right edge
    const double peak = 0.36;
    const double fall = u < peak ? (peak - u) / peak : (u - peak) / (1 - peak);
    return std::max(0.0, 1.0 - fall * 1.1);
}

// A raised band around the cup at height t: a dark groove with a lit edge.
void Band(QPainter& p, double t, double thickness) {
    QPainterPath groove;
    groove.moveTo(-HalfAt(t), -kHeight * t);
    FrontArc(groove, t, true);
    QPen dark(QColor(40, 0, 4, 150), thickness, Qt::SolidLine, Qt::FlatCap);
    p.setPen(dark);
    p.setBrush(Qt::NoBrush);
    p.drawPath(groove);
    QPainterPath lit;
    const double t2 = t - thickness / kHeight;
    lit.moveTo(-HalfAt(t2), -kHeight * t2);
    FrontArc(lit, t2, true);
    QLinearGradient g(-HalfAt(t2), 0, HalfAt(t2), 0);
    g.setColorAt(0.0, QColor(255, 150, 90, 0));
    g.setColorAt(0.36, QColor(255, 150, 90, 150));
    g.setColorAt(0.75, QColor(255, 150, 90, 0));
    p.setPen(QPen(QBrush(g), thickness * 0.6, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(lit);
}

void DrawCupLocal(QPainter& p) {
    const QPainterPath body = BodyPath();
    p.setPen(Qt::NoPen);
    p.setBrush(BodyShade(kTopHalf));
    p.drawPath(body);

    // Orange speckles, brighter and denser where the light falls, clipped to
    // the body. They live in the cup's own coordinates, so they move with it.
    p.save();
    p.setClipPath(body);
    Speckles rng;
    for (int i = 0; i < 330; ++i) {
        const double t = rng.Next();
        const double u = rng.Next() * 2 - 1;
        const double size = 0.4 + rng.Next() * rng.Next() * 0.9;
        const double pick = rng.Next();
        const double w = HalfAt(t);
        const double x = u * w;
        // Points on the cylinder's front surface: below the side line by the
        // ellipse's curve at this x.
        const double y = -kHeight * t + DepthAt(t) * std::sqrt(std::max(0.0, 1 - u * u));
        const double light = LightAt(x, w);
        if (pick > 0.25 + 0.75 * light) continue;  // fewer in the shadow
        const int alpha = int(70 + 170 * light);
        const QColor c =
            rng.Next() < 0.35 ? QColor(255, 190, 60, alpha) : QColor(255, 120, 20, alpha);
        p.setBrush(c);
        // Flattened towards the sides, as a round spot on a curved surface.
        const double squeeze = std::sqrt(std::max(0.15, 1 - u * u));
        p.drawEllipse(QPointF(x, y), size * squeeze, size);
    }

    Band(p, 0.10, 2.2);
    Band(p, 0.86, 2.0);
    p.restore();

    // The rim: a rolled lip around the opening, then the dark inside.
    const QRectF lip(-kTopHalf, -kHeight - kTopDepth, 2 * kTopHalf, 2 * kTopDepth);
    QLinearGradient lipShade(lip.left(), 0, lip.right(), 0);
    lipShade.setColorAt(0.0, QColor(90, 8, 12));
    lipShade.setColorAt(0.33, QColor(222, 92, 60));
    lipShade.setColorAt(0.6, QColor(150, 24, 24));
    lipShade.setColorAt(1.0, QColor(60, 2, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(lipShade);
    p.drawEllipse(lip);

    const QRectF opening = lip.adjusted(3.2, 2.4, -3.2, -2.0);
    // The far inside wall catches some light; the bottom near the front lip
    // stays in deep shadow.
    QLinearGradient inside(0, opening.top(), 0, opening.bottom());
    inside.setColorAt(0.0, QColor(92, 14, 14));
    inside.setColorAt(0.45, QColor(40, 2, 4));
    inside.setColorAt(1.0, QColor(14, 0, 2));
    p.setBrush(inside);
    p.drawEllipse(opening);

    // A thin highlight along the front of the lip.
    QPainterPath front;
    front.arcMoveTo(lip.adjusted(0.8, 0.8, -0.8, -0.8), 200);
    front.arcTo(lip.adjusted(0.8, 0.8, -0.8, -0.8), 200, 80);
    p.setPen(QPen(QColor(255, 190, 130, 170), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(front);
}

QImage Cup(int frame, int scale) {
    const int size = 121 * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kTable);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // Where the cup stands: the base ellipse centre.
    const QPointF base(60.5, 106.0);
    // The shaken frames lift the cup a little and tip it about a point low on
    // its axis; frame 2 leans left, frame 3 right.
    const double angle = frame == 2 ? -20.0 : frame == 3 ? 20.0 : 0.0;
    const double lift = frame == 1 ? 0.0 : 4.0;

    // Shadow on the table, which stays where it is while the cup moves.
    QRadialGradient shadow(base.x(), base.y() + 1, 34);
    shadow.setColorAt(0.0, QColor(0, 90, 0, frame == 1 ? 170 : 120));
    shadow.setColorAt(0.7, QColor(0, 150, 0, 50));
    shadow.setColorAt(1.0, QColor(0, 255, 0, 0));
    p.save();
    p.translate(base.x(), base.y() + 1);
    p.scale(1.0, 0.28);
    p.translate(-base.x(), -(base.y() + 1));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(base.x(), base.y() + 1), 36, 36);
    p.restore();

    QTransform place;
    place.translate(base.x(), base.y() - lift - 18);
    place.rotate(angle);
    place.translate(0, 18);
    p.setTransform(place * p.transform());

    const QRectF bounds = place.mapRect(BodyPath().boundingRect().adjusted(-1, -1, 1, 1));
    if (bounds.left() < 0 || bounds.top() < 0 || bounds.right() > 121 || bounds.bottom() > 121) {
        std::fprintf(stderr, "cup frame %d leaves the picture\n", frame);
        std::exit(1);
    }
    DrawCupLocal(p);
    return image;
}

// ---- icons ---------------------------------------------------------------

// A white die with a dark outline, one big red pip, on a cyan ground: a full
// square for the window icon, a rounded tile for the desktop's icon theme so
// that it sits well among others. The pieces are snapped to whole pixels at
// each size.
QImage GameIcon(int size, bool rounded) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = size / 32.0;

    p.setPen(Qt::NoPen);
    p.setBrush(kCyan);
    if (rounded)
        p.drawRoundedRect(QRectF(0, 0, size, size), 5 * k, 5 * k);
    else
        p.drawRect(QRectF(0, 0, size, size));

    const double margin = std::max(1.0, std::floor(3 * k));
    const double line = std::max(1.0, std::round(1.0 * k));
    const QRectF outer(margin, margin, size - 2 * margin, size - 2 * margin);
    p.setBrush(QColor(16, 16, 24));
    p.drawRoundedRect(outer, 5 * k, 5 * k);
    const QRectF face = outer.adjusted(line, line, -line, -line);
    QLinearGradient shade(face.topLeft(), face.bottomRight());
    shade.setColorAt(0.0, Qt::white);
    shade.setColorAt(0.6, QColor(248, 248, 248));
    shade.setColorAt(1.0, QColor(214, 214, 220));
    p.setBrush(shade);
    p.drawRoundedRect(face, 5 * k - line, 5 * k - line);

    // An even pip diameter is centred on the middle pixel boundary of an even size.
    double d = std::round(12 * k);
    if (int(d) % 2 != size % 2) d += 1;
    DrawPip(p, size / 2.0, size / 2.0, d, kRedPip, size >= 48 ? 2 : 1);
    return image;
}

// The about window's icon: a white die with five black pips.
QImage AboutIcon(int scale) {
    const int size = 32 * scale;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = scale;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(1 * s, 1 * s, 30 * s, 30 * s), 5.5 * s, 5.5 * s);
    QLinearGradient shade(QPointF(2 * s, 2 * s), QPointF(30 * s, 30 * s));
    shade.setColorAt(0.0, Qt::white);
    shade.setColorAt(0.6, QColor(248, 248, 248));
    shade.setColorAt(1.0, QColor(218, 218, 222));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(2 * s, 2 * s, 28 * s, 28 * s), 4.5 * s, 4.5 * s);
    // Even 6-pixel pips on whole-pixel centres: 9, 16 and 23.
    const double at[3] = {9, 16, 23};
    const int corners[5][2] = {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};
    for (const auto& c : corners) DrawPip(p, at[c[0]] * s, at[c[1]] * s, 6 * s, Qt::black, scale);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_outDir);

    for (int scale : {1, 2}) {
        const QString sfx = Suffix(scale);
        for (int face = 1; face <= 6; ++face)
            Save(DieFace(face, scale), QStringLiteral("face%1%2.png").arg(face).arg(sfx));
        Save(Plain(33 * scale, kTable), "nodie" + sfx + ".png");
        Save(Plain(34 * scale, kTray), "trayslot" + sfx + ".png");
        for (int frame = 1; frame <= 3; ++frame)
            Save(Cup(frame, scale), QStringLiteral("cup%1%2.png").arg(frame).arg(sfx));
        Save(AboutIcon(scale), "about-icon" + sfx + ".png");
    }
    Save(GameIcon(32, false), "icon.png");
    Save(GameIcon(64, false), "icon@2x.png");
    // At 16 pixels rounded corners only smudge the ground.
    for (int size : {16, 48, 64, 128, 256})
        Save(GameIcon(size, size > 16), QStringLiteral("icon-%1.png").arg(size));
    return 0;
}
