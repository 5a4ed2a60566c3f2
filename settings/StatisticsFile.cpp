#include "StatisticsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

namespace koroda {
namespace {

constexpr char kFormat[] = "koroda-statistics";
constexpr int kVersion = 1;
// JSON numbers are doubles: beyond this an integer is no longer exact.
constexpr double kLargestExact = 9007199254740992.0;

// The counters by their names in the file.
struct Field {
    const char* key;
    std::int64_t NameStatistics::*member;
    bool mayBeNegative;
};
constexpr Field kCounters[] = {
    {"games", &NameStatistics::games, false},
    {"rounds", &NameStatistics::rounds, false},
    {"roundsWon", &NameStatistics::roundsWon, false},
    {"turns", &NameStatistics::turns, false},
    {"banks", &NameStatistics::banks, false},
    {"pokas", &NameStatistics::pokas, false},
    {"onePokas", &NameStatistics::onePokas, false},
    {"cheatPenalties", &NameStatistics::cheatPenalties, false},
    {"bankedPoints", &NameStatistics::bankedPoints, true},
    {"turnPoints", &NameStatistics::turnPoints, true},
    {"settlementPoints", &NameStatistics::settlementPoints, true},
};
struct BestField {
    const char* key;
    std::optional<std::int64_t> NameStatistics::*member;
};
constexpr BestField kBests[] = {
    {"bestTurn", &NameStatistics::bestTurn},
    {"bestRound", &NameStatistics::bestRound},
};

std::optional<std::int64_t> Integer(const QJsonValue& v, bool mayBeNegative) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > kLargestExact)
        return std::nullopt;
    if (d < 0 && !mayBeNegative) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

QString StampedAsidePath(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".bad-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = path + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    }
    return aside;
}

}  // namespace

QString StatisticsFile::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/statistics.json");
}

QByteArray FormatStatistics(const StatisticsTable& table) {
    QJsonArray names;
    for (const auto& [name, n] : table) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), QString::fromStdString(name));
        for (const Field& f : kCounters) {
            o.insert(QLatin1String(f.key), static_cast<double>(n.*f.member));
        }
        for (const BestField& f : kBests) {
            if (const auto& best = n.*f.member) {
                o.insert(QLatin1String(f.key), static_cast<double>(*best));
            }
        }
        names.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kFormat));
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("names"), names);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<StatisticsTable> ParseStatistics(QByteArrayView bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
        root.value(QStringLiteral("version")).toInt(-1) != kVersion ||
        !root.value(QStringLiteral("names")).isArray()) {
        return std::nullopt;
    }
    StatisticsTable table;
    for (const QJsonValue& entry : root.value(QStringLiteral("names")).toArray()) {
        if (!entry.isObject()) return std::nullopt;
        const QJsonObject o = entry.toObject();
        const QJsonValue name = o.value(QStringLiteral("name"));
        if (!name.isString()) return std::nullopt;
        NameStatistics n;
        for (const Field& f : kCounters) {
            const auto value = Integer(o.value(QLatin1String(f.key)), f.mayBeNegative);
            if (!value) return std::nullopt;
            n.*f.member = *value;
        }
        for (const BestField& f : kBests) {
            const QJsonValue v = o.value(QLatin1String(f.key));
            if (v.isUndefined()) continue;
            const auto value = Integer(v, true);
            if (!value) return std::nullopt;
            n.*f.member = *value;
        }
        // A name twice is not a file this program wrote.
        if (!table.emplace(name.toString().toStdString(), n).second) return std::nullopt;
    }
    return table;
}

StatisticsLoad StatisticsFile::Load() {
    StatisticsLoad load;
    m_mayWrite = true;
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink()) return load;

    // Only a regular file is read: a pipe or a device of that name could
    // block the start or never end, and a folder is not ours to replace.
    QByteArray bytes;
    bool read = false;
    if (info.isFile()) {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.read(kStatisticsFileMaxBytes + 1);
            read = file.error() == QFileDevice::NoError;
        }
    }
    if (!read) {
        load.outcome = StatisticsLoad::Outcome::Unreadable;
        m_mayWrite = false;
        return load;
    }
    if (bytes.size() <= kStatisticsFileMaxBytes) {
        if (auto table = ParseStatistics(bytes)) {
            load.outcome = StatisticsLoad::Outcome::Read;
            load.table = std::move(*table);
            return load;
        }
    }
    // Damaged: kept for whoever wants to look at it, out of the way of the
    // fresh file. A file that cannot be moved is not overwritten either.
    const QString aside = StampedAsidePath(m_path);
    if (QFile::rename(m_path, aside)) {
        load.outcome = StatisticsLoad::Outcome::SetAside;
        load.asidePath = aside;
    } else {
        load.outcome = StatisticsLoad::Outcome::Unreadable;
        m_mayWrite = false;
    }
    return load;
}

bool StatisticsFile::Save(const StatisticsTable& table) {
    if (!m_mayWrite) return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray bytes = FormatStatistics(table);
    // As for KORODA.INI: written beside the old file and renamed over it only
    // when complete, unbuffered so that a short write is seen as one.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace koroda
