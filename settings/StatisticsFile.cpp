#include "StatisticsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <iterator>

namespace koroda {
namespace {

constexpr char kFormat[] = "koroda-statistics";
constexpr int kVersion = 1;
constexpr double kLargestExact = static_cast<double>(kStatisticsCountMax);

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

std::int64_t Held(std::int64_t v, bool mayBeNegative) {
    return std::clamp(v, mayBeNegative ? -kStatisticsCountMax : 0, kStatisticsCountMax);
}

// Both terms are within the reader's range, so the sum cannot overflow.
std::int64_t Sum(std::int64_t a, std::int64_t b, bool mayBeNegative) {
    return Held(Held(a, mayBeNegative) + Held(b, mayBeNegative), mayBeNegative);
}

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

StatisticsFile::Identity IdentityOf(const struct stat& st) {
    StatisticsFile::Identity id;
    id.exists = true;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedNs = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.changedNs = std::int64_t{st.st_ctim.tv_sec} * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

enum class Got { Missing, Read, TooLarge, Unreadable };

// Only a regular file is read: a pipe or a device of that name could block
// the game or never end. A link is followed only where asked (the file a
// user may have linked elsewhere; never a part, which is ours alone). st is
// that of the very file read.
Got ReadRegular(const QByteArray& name, qsizetype maxBytes, bool followLink, QByteArray& bytes,
                struct stat& st) {
    const int looked = followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    if (looked != 0) return errno == ENOENT ? Got::Missing : Got::Unreadable;
    if (!S_ISREG(st.st_mode)) return Got::Unreadable;
    if (st.st_size > maxBytes) return Got::TooLarge;
    const Descriptor file{::open(
        name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW))};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return Got::Unreadable;
    // One byte more than the limit tells a file that grew past it meanwhile.
    bytes = QByteArray(std::min<qsizetype>(qsizetype(st.st_size), maxBytes) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > maxBytes) return Got::TooLarge;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + have, std::size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR) continue;
        // A file that fails halfway is not trusted at all.
        if (n < 0) return Got::Unreadable;
        if (n == 0) break;
        have += n;
    }
    bytes.truncate(have);
    return Got::Read;
}

// As for KORODA.INI: written beside the old file and renamed over it only
// when complete and on the disk, so that a cut save leaves the old one
// whole. The temporary file of the statistics file is only written under
// its lock, so one left by a game that died mid-save is simply replaced; a
// part's is named for its part. A link is written through (the file the user
// linked stays linked) where followLink; the gate may refuse the rename.
bool WriteAtomically(const QString& path, const QByteArray& bytes, bool followLink,
                     const StatisticsFile::CommitGate& gate) {
    QString final = path;
    if (followLink) {
        const QFileInfo info(path);
        if (info.isSymLink()) final = info.symLinkTarget();
    }
    const QByteArray finalName = QFile::encodeName(final);
    const QByteArray temp = finalName + ".tmp";
    struct stat old {};
    const bool exists = ::lstat(finalName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return false;
    ::unlink(temp.constData());
    Descriptor file{
        ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666)};
    if (file.fd < 0) return false;
    bool ok = !exists || ::fchmod(file.fd, old.st_mode & 07777) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n =
            ::write(file.fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        if (n > 0) done += n;
    }
    ok = ok && ::fsync(file.fd) == 0;
    ok = ::close(std::exchange(file.fd, -1)) == 0 && ok;
    const auto replace = [&] { return ::rename(temp.constData(), finalName.constData()) == 0; };
    if (ok) ok = gate ? gate(replace) : replace();
    if (!ok) ::unlink(temp.constData());
    return ok;
}

// A part's name beside the file: the file's name, ".part-" and the part's
// id, which never holds a dot (so that a part's temporary file is no part).
QString PartPrefix(const QString& path) {
    return QFileInfo(path).fileName() + QStringLiteral(".part-");
}
QString PartPath(const QString& path, const QString& id) {
    return QFileInfo(path).absolutePath() + QLatin1Char('/') + PartPrefix(path) + id;
}
bool IsPartId(QStringView id) {
    if (id.isEmpty() || id.size() > 100) return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               c == u'-';
    });
}
// The ids of the regular files named as parts beside the file; anything else
// of such a name is not ours and is left alone, never opened.
QStringList PartIds(const QString& path) {
    const QString prefix = PartPrefix(path);
    QStringList ids;
    const QDir dir(QFileInfo(path).absolutePath());
    for (const QString& name :
         dir.entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::Hidden,
                       QDir::Name)) {
        const QString id = name.mid(prefix.size());
        struct stat st {};
        if (!IsPartId(id) || ::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) != 0 ||
            !S_ISREG(st.st_mode)) {
            continue;
        }
        ids.append(id);
    }
    return ids;
}

}  // namespace

bool WriteStatisticsPart(const QString& path, const QString& id, const StatisticsTable& part,
                         const QString& resetMark) {
    if (!IsPartId(id)) return false;
    const QByteArray bytes = FormatStatistics(part, resetMark);
    if (bytes.size() > kStatisticsFileMaxBytes) return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteAtomically(PartPath(path, id), bytes, false, {});
}

void AddStatistics(StatisticsTable& table, const StatisticsTable& played) {
    for (const auto& [name, p] : played) {
        NameStatistics& n = table[name];
        for (const Field& f : kCounters) {
            n.*f.member = Sum(n.*f.member, p.*f.member, f.mayBeNegative);
        }
        for (const BestField& f : kBests) {
            const auto& best = p.*f.member;
            if (!best) continue;
            auto& into = n.*f.member;
            into = Held(std::max(into.value_or(*best), *best), true);
        }
    }
}

QString StatisticsFile::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/statistics.json");
}

// Written by hand rather than through QJsonObject, which costs ten times as
// much: the file is written at the end of every round, on the window's
// thread. The reader is Qt's own, so whatever this writes is checked by it.
QByteArray FormatStatistics(const StatisticsTable& table, const QString& resetMark,
                            const QStringList& merged) {
    QByteArray out;
    out.reserve(qsizetype(table.size()) * 480 + 128);
    const auto text = [&out](QByteArrayView utf8) {
        out.append('"');
        for (const char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (u < 0x20) {
                static const char kHex[] = "0123456789abcdef";
                out.append("\\u00").append(kHex[u >> 4]).append(kHex[u & 15]);
            } else {
                out.append(c);
            }
        }
        out.append('"');
    };
    const auto number = [&out](std::int64_t v) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append(digits, end - digits);
    };
    out.append("{\n    \"format\": \"").append(kFormat).append("\",\n    \"version\": ");
    number(kVersion);
    if (!resetMark.isEmpty()) {
        out.append(",\n    \"reset\": ");
        text(resetMark.toUtf8());
    }
    if (!merged.isEmpty()) {
        out.append(",\n    \"merged\": [");
        for (qsizetype i = 0; i < merged.size(); ++i) {
            if (i > 0) out.append(", ");
            text(merged[i].toUtf8());
        }
        out.append(']');
    }
    out.append(",\n    \"names\": [");
    bool first = true;
    for (const auto& [name, n] : table) {
        out.append(first ? "\n        {\n            \"name\": "
                         : ",\n        {\n            \"name\": ");
        first = false;
        // Through QString, so that the file holds valid UTF-8 whatever the name.
        text(QString::fromStdString(name).toUtf8());
        for (const Field& f : kCounters) {
            out.append(",\n            \"").append(f.key).append("\": ");
            number(Held(n.*f.member, f.mayBeNegative));
        }
        for (const BestField& f : kBests) {
            if (const auto& best = n.*f.member) {
                out.append(",\n            \"").append(f.key).append("\": ");
                number(Held(*best, true));
            }
        }
        out.append("\n        }");
    }
    out.append(table.empty() ? "]\n}\n" : "\n    ]\n}\n");
    return out;
}

std::optional<StatisticsTable> ParseStatistics(QByteArrayView bytes, QString* resetMark,
                                               QStringList* merged) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
        root.value(QStringLiteral("version")).toInt(-1) != kVersion ||
        !root.value(QStringLiteral("names")).isArray()) {
        return std::nullopt;
    }
    const QJsonValue mark = root.value(QStringLiteral("reset"));
    if (!mark.isUndefined() && !mark.isString()) return std::nullopt;
    const QJsonValue mergedValue = root.value(QStringLiteral("merged"));
    if (!mergedValue.isUndefined() && !mergedValue.isArray()) return std::nullopt;
    QStringList mergedIds;
    for (const QJsonValue& id : mergedValue.toArray()) {
        if (!id.isString()) return std::nullopt;
        mergedIds.append(id.toString());
    }
    constexpr std::size_t kAllCounters = (std::size_t{1} << std::size(kCounters)) - 1;
    StatisticsTable table;
    for (const QJsonValue& entry : root.value(QStringLiteral("names")).toArray()) {
        if (!entry.isObject()) return std::nullopt;
        const QJsonObject o = entry.toObject();
        // One pass over the entry's keys: a lookup by key is a search each.
        std::optional<QString> name;
        NameStatistics n;
        std::size_t seen = 0;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString key = it.key();
            if (key == u"name") {
                if (!it.value().isString()) return std::nullopt;
                name = it.value().toString();
                continue;
            }
            bool known = false;
            for (std::size_t i = 0; i < std::size(kCounters) && !known; ++i) {
                const Field& f = kCounters[i];
                if (key != QLatin1String(f.key)) continue;
                const auto value = Integer(it.value(), f.mayBeNegative);
                if (!value) return std::nullopt;
                n.*f.member = *value;
                seen |= std::size_t{1} << i;
                known = true;
            }
            for (const BestField& f : kBests) {
                if (known || key != QLatin1String(f.key)) continue;
                const auto value = Integer(it.value(), true);
                if (!value) return std::nullopt;
                n.*f.member = *value;
                known = true;
            }
        }
        if (!name || seen != kAllCounters) return std::nullopt;
        // A name twice is not a file this program wrote.
        if (!table.emplace(name->toStdString(), n).second) return std::nullopt;
    }
    if (resetMark) *resetMark = mark.toString();
    if (merged) *merged = std::move(mergedIds);
    return table;
}

// What is at the file's place now.
struct StatisticsFile::Current {
    enum class Kind { Missing, Read, Damaged, TooLarge, Unreadable };
    Kind kind = Kind::Missing;
    StatisticsTable table;
    QString mark;
    QStringList merged;
    Identity identity;
};

// The parts beside the file, as this save deals with them.
struct StatisticsFile::Parts {
    // What the parts to add come to, and their ids.
    StatisticsTable sum;
    QStringList added;
    // To remove once the file is written: the parts added now, those the
    // file already names as added, and those of before a reset.
    QStringList done;
    // What the file written names as added: every part added that may
    // still be there.
    QStringList merged;
};

StatisticsFile::StatisticsFile(QString path, qsizetype maxBytes)
    : m_path(std::move(path)), m_maxBytes(maxBytes) {}

StatisticsFile::Identity StatisticsFile::IdentityNow() const {
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0) return {};
    return IdentityOf(st);
}

// A folder is not ours to replace either. The identity is that of the very
// file read, so that a save that replaces it meanwhile is seen at the next
// look.
StatisticsFile::Current StatisticsFile::ReadCurrent() const {
    using Kind = Current::Kind;
    Current current;
    QByteArray bytes;
    struct stat st {};
    switch (ReadRegular(QFile::encodeName(m_path), m_maxBytes, true, bytes, st)) {
        case Got::Missing:
            // A dangling link is no file of ours either.
            current.kind = QFileInfo(m_path).isSymLink() ? Kind::Unreadable : Kind::Missing;
            return current;
        case Got::TooLarge:
            current.kind = Kind::TooLarge;
            return current;
        case Got::Unreadable:
            current.kind = Kind::Unreadable;
            return current;
        case Got::Read:
            break;
    }
    current.identity = IdentityOf(st);
    if (auto table = ParseStatistics(bytes, &current.mark, &current.merged)) {
        current.kind = Kind::Read;
        current.table = std::move(*table);
    } else {
        current.kind = Kind::Damaged;
    }
    return current;
}

void StatisticsFile::Adopt(StatisticsTable table, QString mark, Identity identity,
                           QStringList merged) {
    m_known = std::move(table);
    ++m_knownVersion;
    m_mark = std::move(mark);
    m_merged = std::move(merged);
    m_identity = identity;
    m_seen = true;
}

StatisticsLoad StatisticsFile::Load() {
    using Kind = Current::Kind;
    StatisticsLoad load;
    m_mayWrite = true;
    Adopt({}, {}, {});
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink()) return load;

    // The lock, if it is free, keeps the file read the one moved aside when
    // it is damaged, not a good one another game has just put in its place.
    // Without it (another game saves) the file is still read, as a save
    // replaces it whole, but a damaged one is not moved.
    QLockFile lock(LockPath());
    const bool locked = lock.tryLock(0);
    Current current = ReadCurrent();
    switch (current.kind) {
        case Kind::Missing:
            return load;
        case Kind::Read:
            load.outcome = StatisticsLoad::Outcome::Read;
            load.table = current.table;
            Adopt(std::move(current.table), std::move(current.mark), current.identity,
                  std::move(current.merged));
            return load;
        case Kind::Damaged: {
            // Kept for whoever wants to look at it, out of the way of the
            // fresh file. A file that cannot be moved is not overwritten either.
            if (!locked && lock.error() == QLockFile::LockFailedError) {
                // Whoever holds the lock may be moving this very file: the
                // first look at it comes later.
                m_seen = false;
                load.outcome = StatisticsLoad::Outcome::Busy;
                return load;
            }
            const QString aside = StampedAsidePath(m_path);
            if (locked && QFile::rename(m_path, aside)) {
                load.outcome = StatisticsLoad::Outcome::SetAside;
                load.asidePath = aside;
                return load;
            }
            break;
        }
        case Kind::TooLarge:
            load.outcome = StatisticsLoad::Outcome::TooLarge;
            m_mayWrite = false;
            return load;
        case Kind::Unreadable:
            break;
    }
    load.outcome = StatisticsLoad::Outcome::Unreadable;
    m_mayWrite = false;
    return load;
}

bool StatisticsFile::Refresh() {
    using Kind = Current::Kind;
    if (!m_mayWrite || IdentityNow() == m_identity) return false;
    Current current = ReadCurrent();
    if (current.kind == Kind::Missing) {
        const bool removed = m_identity.exists;
        Adopt({}, {}, {});
        return removed;
    }
    // Anything else is dealt with at the next save, under the lock.
    if (current.kind != Kind::Read) return false;
    const bool reset = m_seen && current.mark != m_mark;
    Adopt(std::move(current.table), std::move(current.mark), current.identity,
          std::move(current.merged));
    return reset;
}

bool StatisticsFile::PartsWaiting() const {
    return m_mayWrite && !PartIds(m_path).isEmpty();
}

StatisticsFile::Parts StatisticsFile::TakeStockOfParts() const {
    Parts parts;
    for (const QString& id : PartIds(m_path)) {
        const QString path = PartPath(m_path, id);
        if (m_merged.contains(id)) {
            parts.done.append(id);
            parts.merged.append(id);
            continue;
        }
        QByteArray bytes;
        struct stat st {};
        QString mark;
        const Got got = ReadRegular(QFile::encodeName(path), m_maxBytes, false, bytes, st);
        std::optional<StatisticsTable> part;
        if (got == Got::Read) part = ParseStatistics(bytes, &mark);
        if (!part) {
            // A part that cannot be read or is damaged is kept for whoever
            // wants to look at it, under a name that is no part's, and never
            // stops the save.
            if (got != Got::Missing) QFile::rename(path, StampedAsidePath(path));
            continue;
        }
        parts.done.append(id);
        // Played before a reset this file has had since: forgotten by it.
        if (mark != m_mark) continue;
        AddStatistics(parts.sum, *part);
        parts.added.append(id);
        parts.merged.append(id);
    }
    return parts;
}

StatisticsSave StatisticsFile::Write(const StatisticsTable& table, const QString& mark,
                                     const QStringList& merged) {
    const QByteArray bytes = FormatStatistics(table, mark, merged);
    if (bytes.size() > m_maxBytes) return {StatisticsSave::Outcome::TableTooLarge, {}};
    if (!WriteAtomically(m_path, bytes, true, m_gate))
        return {StatisticsSave::Outcome::NotWritten, {}};
    return {};
}

std::optional<StatisticsSave> StatisticsFile::TakeLock(QLockFile& lock, int waitMs) const {
    using Outcome = StatisticsSave::Outcome;
    if (!m_mayWrite) return StatisticsSave{Outcome::LeftAlone, {}};
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (lock.tryLock(waitMs)) return std::nullopt;
    return StatisticsSave{
        lock.error() == QLockFile::LockFailedError ? Outcome::Busy : Outcome::NotWritten, {}};
}

StatisticsSave StatisticsFile::Add(const StatisticsTable& played, int lockWaitMs) {
    using Kind = Current::Kind;
    using Outcome = StatisticsSave::Outcome;
    QLockFile lock(LockPath());
    if (auto refused = TakeLock(lock, lockWaitMs)) return *refused;
    StatisticsSave result;
    if (IdentityNow() != m_identity) {
        Current current = ReadCurrent();
        switch (current.kind) {
            case Kind::Missing:
            case Kind::Read: {
                const bool reset =
                    m_seen &&
                    (current.kind == Kind::Missing ? m_identity.exists : current.mark != m_mark);
                Adopt(std::move(current.table), std::move(current.mark), current.identity,
                      std::move(current.merged));
                if (reset) return {Outcome::ResetMeanwhile, {}};
                break;
            }
            case Kind::Damaged: {
                const QString aside = StampedAsidePath(m_path);
                if (!QFile::rename(m_path, aside)) {
                    m_mayWrite = false;
                    return {Outcome::Unreadable, {}};
                }
                Adopt({}, {}, {});
                result = {Outcome::SetAside, aside};
                break;
            }
            case Kind::TooLarge:
                m_mayWrite = false;
                return {Outcome::FileTooLarge, {}};
            case Kind::Unreadable:
                m_mayWrite = false;
                return {Outcome::Unreadable, {}};
        }
    }
    const Parts parts = TakeStockOfParts();
    const auto removeDone = [&] {
        for (const QString& id : parts.done) QFile::remove(PartPath(m_path, id));
    };
    // Nothing to add to a file that is there: it stays as it is, however
    // large.
    if (played.empty() && parts.added.isEmpty() && m_identity.exists &&
        result.outcome == Outcome::Saved) {
        removeDone();
        return result;
    }
    StatisticsTable sum = m_known;
    AddStatistics(sum, parts.sum);
    AddStatistics(sum, played);
    if (const StatisticsSave written = Write(sum, m_mark, parts.merged); !written.Done()) {
        return written;
    }
    Adopt(std::move(sum), m_mark, IdentityNow(), parts.merged);
    // Named in the file as added, the parts are counted once even if they
    // cannot be removed now.
    removeDone();
    return result;
}

StatisticsSave StatisticsFile::Reset() {
    using Kind = Current::Kind;
    using Outcome = StatisticsSave::Outcome;
    QLockFile lock(LockPath());
    if (auto refused = TakeLock(lock, 0)) return *refused;
    StatisticsSave result;
    // Only a file this program can read is emptied; a damaged one is kept
    // aside first, as everywhere.
    const Current current = ReadCurrent();
    if (current.kind == Kind::TooLarge) return {Outcome::FileTooLarge, {}};
    if (current.kind == Kind::Unreadable) return {Outcome::Unreadable, {}};
    if (current.kind == Kind::Damaged) {
        const QString aside = StampedAsidePath(m_path);
        if (!QFile::rename(m_path, aside)) return {Outcome::Unreadable, {}};
        result = {Outcome::SetAside, aside};
    }
    const QStringList parts = PartIds(m_path);
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (const StatisticsSave written = Write({}, mark); !written.Done()) return written;
    Adopt({}, mark, IdentityNow());
    // Played before the reset; one that stays is of the old mark, and is
    // never added.
    for (const QString& id : parts) QFile::remove(PartPath(m_path, id));
    return result;
}

}  // namespace koroda
