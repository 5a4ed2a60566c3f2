// Listens on the accessibility bus as a screen reader does, and prints one
// line for each event a screen reader speaks from, with what it would read:
//
//   notification<TAB>name           a notification shown
//   focused<TAB>role<TAB>name       an object taking the focus
//   showing<TAB>role<TAB>name       any other object shown
//   visible<TAB>role<TAB>name       an object that has become visible
//   added<TAB>role<TAB>name         an object added to its parent's children
//
// "ready" comes first, once the listener has told the registry what it
// listens to, so that applications send those events. What an event names
// is read back from the application at once, as a screen reader does, so
// the application must be serving its events when it is asked.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTextStream>
#include <cstdio>

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

class Listener : public QObject {
    Q_OBJECT
  public:
    explicit Listener(const QDBusConnection& bus) : m_bus(bus) {}

    bool Start() {
        if (!m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                           QStringLiteral("StateChanged"), this,
                           SLOT(StateChanged(QDBusMessage)))) {
            return false;
        }
        m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                      QStringLiteral("ChildrenChanged"), this, SLOT(ChildrenChanged(QDBusMessage)));
        QDBusInterface registry(QStringLiteral("org.a11y.atspi.Registry"),
                                QStringLiteral("/org/a11y/atspi/registry"),
                                QStringLiteral("org.a11y.atspi.Registry"), m_bus);
        for (const char* event : {"object:state-changed", "object:children-changed"}) {
            const QDBusMessage reply =
                registry.call(QStringLiteral("RegisterEvent"), QString::fromLatin1(event),
                              QStringList(), QString());
            if (reply.type() == QDBusMessage::ErrorMessage) {
                registry.call(QStringLiteral("RegisterEvent"), QString::fromLatin1(event));
            }
        }
        return true;
    }

  private slots:
    void StateChanged(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        if (args.size() < 2 || args[1].toInt() != 1) return;
        const QString what = args[0].toString();
        if (what == QLatin1String("visible")) {
            Print(QStringLiteral("visible\t") + RoleName(message.service(), message.path()) +
                  QLatin1Char('\t') + Name(message.service(), message.path()));
            return;
        }
        if (what != QLatin1String("showing") && what != QLatin1String("focused")) return;
        const QString role = RoleName(message.service(), message.path());
        const QString name = Name(message.service(), message.path());
        if (what == QLatin1String("focused")) {
            Print(QStringLiteral("focused\t") + role + QLatin1Char('\t') + name);
        } else if (role == QLatin1String("notification")) {
            Print(QStringLiteral("notification\t") + name);
        } else {
            Print(QStringLiteral("showing\t") + role + QLatin1Char('\t') + name);
        }
    }

    void ChildrenChanged(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        if (args.size() < 4 || !args[0].toString().startsWith(QLatin1String("add"))) return;
        // The child as (bus name, path) in the event's data.
        QString service;
        QDBusObjectPath path;
        const QDBusArgument child = args[3].value<QDBusVariant>().variant().value<QDBusArgument>();
        child.beginStructure();
        child >> service >> path;
        child.endStructure();
        if (service.isEmpty()) return;
        Print(QStringLiteral("added\t") + RoleName(service, path.path()) + QLatin1Char('\t') +
              Name(service, path.path()));
    }

  private:
    QString RoleName(const QString& service, const QString& path) {
        QDBusInterface object(service, path, kAccessible, m_bus);
        const QDBusReply<QString> role = object.call(QStringLiteral("GetRoleName"));
        return role.isValid() ? role.value() : QString();
    }
    QString Name(const QString& service, const QString& path) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << kAccessible << QStringLiteral("Name");
        const QDBusReply<QDBusVariant> name = m_bus.call(get);
        return name.isValid() ? name.value().variant().toString() : QString();
    }
    static void Print(const QString& line) {
        std::fputs(line.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    QDBusConnection m_bus;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
    const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
    if (!address.isValid()) {
        std::fputs("no accessibility bus\n", stderr);
        return 77;
    }
    const QDBusConnection bus =
        QDBusConnection::connectToBus(address.value(), QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fputs("cannot connect to the accessibility bus\n", stderr);
        return 1;
    }
    Listener listener(bus);
    if (!listener.Start()) return 1;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return app.exec();
}

#include "atspi_listener.moc"
