/*
 * Renders the snapshot as Prometheus text. A small writer collects each family's HELP and TYPE
 * lines and its samples into one string, and metricsText walks the snapshot's counters, ages and
 * health in a fixed order. The health gauges come from the same unhealthyReasons and circuit
 * reading the health check uses, so for one snapshot and moment they agree with /health. Every
 * family is always written; a sample only when its value is known.
 */
#include "MetricsText.h"

namespace {

class Metrics {
public:
    // The multi-argument arg fills %1 in both lines at once and does not rescan inserted text, so
    // a percent sign in the help stays as it is.
    void family(const char* name, const char* type, const char* help) {
        text += QStringLiteral("# HELP quellmark_%1 %2\n# TYPE quellmark_%1 %3\n")
                    .arg(QLatin1String(name), QLatin1String(help), QLatin1String(type));
    }
    // Labels come preformatted as name="value" pairs joined by commas; e.g. value 1.5 with labels
    // table="a" gives quellmark_x{table="a"} 1.5. Fifteen significant digits keep counts below
    // 10^15 exact rather than in exponent form.
    void sample(const char* name, double value, const QString& labels = {}) {
        text += QStringLiteral("quellmark_%1%2 %3\n")
                    .arg(QLatin1String(name), labels.isEmpty() ? QString() : u'{' + labels + u'}',
                         QString::number(value, 'g', 15));
    }
    QByteArray bytes() const { return text.toUtf8(); }

private:
    QString text;
};

QString label(const char* name, const QString& value) {
    return QStringLiteral("%1=\"%2\"").arg(QLatin1String(name), status::labelValue(value));
}

double seconds(qint64 ms) {
    return double(ms) / 1000.0;
}

} // namespace

namespace status {

QString labelValue(const QString& text) {
    QString escaped = text;
    // Backslashes go first: done after the quote, the backslash just added before a quote would be
    // doubled, turning a"b into a\\"b instead of a\"b.
    escaped.replace(u'\\', QLatin1String("\\\\"));
    escaped.replace(u'"', QLatin1String("\\\""));
    escaped.replace(u'\n', QLatin1String("\\n"));
    return escaped;
}

QByteArray metricsText(const StatusSnapshot& snapshot, const StatusMoment& moment,
                       const QString& version) {
    const HealthState& health = snapshot.health;
    Metrics out;
    out.family("info", "gauge", "The program's version, as a label; always 1.");
    out.sample("info", 1, label("version", version));

    out.family("healthy", "gauge", "1 when the health check answers 200, 0 when it answers 503.");
    out.sample("healthy", unhealthyReasons(snapshot, moment).isEmpty() ? 1 : 0);

    out.family("letters_total", "counter",
               "Due schedule items and button writes since start, by table and outcome.");
    for (auto count = snapshot.letters.cbegin(); count != snapshot.letters.cend(); ++count)
        out.sample("letters_total", double(count.value()),
                   label("table", count.key().first) + u',' + label("outcome", count.key().second));

    out.family("last_letter_age_seconds", "gauge",
               "Seconds since the last letter was written to the circuit.");
    if (health.lastLetterTime.isValid())
        out.sample("last_letter_age_seconds", seconds(health.lastLetterTime.msecsTo(moment.now)));

    out.family("dispatch_lateness_seconds", "gauge",
               "How late the latest sent item of each table went out, from the start of its "
               "minute (an aux item's designed wait taken off).");
    for (auto late = snapshot.lateness.cbegin(); late != snapshot.lateness.cend(); ++late)
        out.sample("dispatch_lateness_seconds", late.value(), label("table", late.key()));

    out.family("circuit_up", "gauge",
               "0 when the port is closed or lost or the circuit stopped answering its status "
               "query; 1 otherwise.");
    const CircuitLine line = health::circuitLine(health);
    // A circuit not checked yet counts as up, as it is no health reason either.
    out.sample("circuit_up",
               line == CircuitLine::Answering || line == CircuitLine::NotChecked ? 1 : 0);

    out.family("clock_synchronised", "gauge",
               "0 when the computer's clock was found unsynchronised; 1 otherwise.");
    out.sample("clock_synchronised", health.clock == ClockSync::NotSynchronised ? 0 : 1);

    out.family("schedule_file_problems", "gauge", "Schedule files that did not load completely.");
    out.sample("schedule_file_problems", double(health.scheduleFileProblems.size()));

    out.family("engine_tick_age_seconds", "gauge",
               "Seconds since the dispatch engine last ticked.");
    if (const auto age = tickAgeMs(snapshot, moment))
        out.sample("engine_tick_age_seconds", seconds(*age));

    out.family("process_start_time_seconds", "gauge",
               "When the program started, in seconds since the Unix epoch.");
    if (snapshot.startTime.isValid())
        out.sample("process_start_time_seconds", seconds(snapshot.startTime.toMSecsSinceEpoch()));
    return out.bytes();
}

} // namespace status
