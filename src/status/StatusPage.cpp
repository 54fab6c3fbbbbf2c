/*
 * Renders the status page as one self-contained HTML document. Helpers turn each part of the
 * snapshot into escaped HTML fragments, row wraps them in the facts table, and statusPage fills a
 * fixed template with the style, version, health banner, facts and history. Every text from the
 * snapshot passes through esc before it reaches the markup, and the page reloads itself by a meta
 * tag, with no script.
 */
#include "StatusPage.h"

namespace {

QString esc(const QString& text) {
    // Escapes &, <, > and the double quote, so snapshot text cannot open a tag or end an
    // attribute.
    return text.toHtmlEscaped();
}

QString timeText(const QDateTime& time) {
    // A time not known shows as a dash; unlike status.json, the text carries no offset.
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : QStringLiteral("-");
}

QString row(const QString& name, const QString& valueHtml) {
    // The name is escaped here, the value is not: callers pass HTML they have already escaped.
    return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(esc(name), valueHtml);
}

QString itemHtml(const StatusItem& item) {
    if (item.time.isEmpty())
        return QStringLiteral("none ahead");
    QString text = QStringLiteral("<b>%1</b> %2 <span class=dim>row %3</span>")
                       .arg(esc(item.time), esc(item.action), QString::number(item.row));
    if (!item.description.isEmpty())
        text += QStringLiteral("<br>") + esc(item.description);
    return text;
}

QString calendarHtml(const QList<CalendarNote>& notes) {
    if (notes.isEmpty())
        return QStringLiteral("an ordinary day");
    QStringList lines;
    for (const CalendarNote& note : notes) {
        // Each note gives its table and either "holiday" or the table it runs as, e.g. "a: runs as
        // b", followed by its description.
        const QString what = note.runAs.isEmpty() ? QStringLiteral("holiday")
                                                  : QStringLiteral("runs as ") + note.runAs;
        lines << QStringLiteral("%1: %2 %3").arg(esc(note.table), esc(what), esc(note.description));
    }
    return lines.join(QStringLiteral("<br>"));
}

QString historyHtml(const QList<HistoryEntry>& lines) {
    if (lines.isEmpty())
        return QStringLiteral("<p class=dim>No lines yet since the program started.</p>\n");
    QString html = QStringLiteral("<table class=history><tr><th>time</th><th>table</th><th>row</th>"
                                  "<th>action</th><th>outcome</th><th>detail</th></tr>\n");
    // Newest first: the line a technician looks for is the last bell.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td>"
                               "<td>%6</td></tr>\n")
                    .arg(esc(line->time.toString(QStringLiteral("MM-dd HH:mm:ss"))),
                         esc(line->table), QString::number(line->row), esc(line->action),
                         esc(line->outcome), esc(line->detail));
    return html + QStringLiteral("</table>\n");
}

QString clockText(ClockSync clock) {
    switch (clock) {
    case ClockSync::Synchronised:
        return QStringLiteral("synchronised");
    case ClockSync::NotSynchronised:
        return QStringLiteral("NOT SYNCHRONISED");
    case ClockSync::Unknown:
        break;
    }
    // Unknown leaves the switch and shares this return, which also catches any value outside the
    // three.
    return QStringLiteral("synchronisation not known");
}

// Inline only: the response's Content-Security-Policy allows inline style and nothing loaded from
// elsewhere. On screens under 30em the history's sixth column, detail, is hidden.
const char* const Style = R"(
body{font-family:sans-serif;margin:0;padding:1em;max-width:48em;color:#222;background:#fafafa}
h1{font-size:1.3em;margin:0 0 .5em}
.state{padding:.6em 1em;border-radius:.4em;font-weight:bold;font-size:1.2em;margin-bottom:1em}
.ok{background:#d7f5dd;color:#0b5a1e}.failing{background:#fbd9d9;color:#8a1010}
table{border-collapse:collapse;width:100%;margin-bottom:1em}
th,td{text-align:left;vertical-align:top;padding:.3em .5em;border-bottom:1px solid #ddd}
.facts th{width:9em;font-weight:normal;color:#555}
.history{font-size:.85em}.dim{color:#777}
@media (max-width:30em){.history th:nth-child(6),.history td:nth-child(6){display:none}}
)";

} // namespace

namespace status {

QByteArray statusPage(const StatusSnapshot& snapshot, const StatusMoment& moment,
                      const QString& version) {
    const HealthState& health = snapshot.health;
    const QStringList reasons = unhealthyReasons(snapshot, moment);
    // Reasons are the health check's stable words joined with commas, e.g. "Not healthy:
    // port_closed, engine_stalled".
    const QString state = reasons.isEmpty()
                              ? QStringLiteral("<div class='state ok'>Healthy</div>")
                              : QStringLiteral("<div class='state failing'>Not healthy: %1</div>")
                                    .arg(esc(reasons.join(QStringLiteral(", "))));
    // Stays "none since start" until a letter has a valid time.
    QString lastLetter = QStringLiteral("none since start");
    if (health.lastLetterTime.isValid())
        lastLetter = QStringLiteral("%1 at %2")
                         .arg(esc(health.lastLetters), esc(timeText(health.lastLetterTime)));
    QString facts;
    facts += row(QStringLiteral("Next buzzer"), itemHtml(snapshot.nextBuzzer));
    facts += row(QStringLiteral("Next aux"), itemHtml(snapshot.nextAux));
    facts += row(QStringLiteral("Today"), calendarHtml(snapshot.today));
    facts += row(QStringLiteral("Last letter"), lastLetter);
    facts += row(QStringLiteral("Clock"),
                 esc(timeText(moment.now) + QStringLiteral(", ") + clockText(health.clock)));
    // An empty port name shows as "none", followed by the circuit's state in words.
    facts += row(QStringLiteral("Port"),
                 esc((snapshot.port.isEmpty() ? QStringLiteral("none") : snapshot.port) +
                     QStringLiteral(", ") + health::circuitText(health)));
    facts +=
        row(QStringLiteral("Firmware"),
            esc(snapshot.firmware.isEmpty() ? QStringLiteral("not asked yet") : snapshot.firmware));
    // The row appears only when a schedule file failed to load; the names are joined by spaces.
    if (!health.scheduleFileProblems.isEmpty())
        facts += row(QStringLiteral("File problems"), esc(health.scheduleFileProblems.join(u' ')));
    facts += row(QStringLiteral("Running since"), esc(timeText(snapshot.startTime)));

    const QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=en><head><meta charset=utf-8>\n"
            "<meta name=viewport content='width=device-width, initial-scale=1'>\n"
            "<meta http-equiv=refresh content='%1'>\n"
            "<title>Quellmark status</title>\n<style>%2</style></head><body>\n"
            "<h1>Quellmark <span class=dim>%3</span></h1>\n%4"
            "<table class=facts>\n%5</table>\n<h1>Latest history</h1>\n%6"
            "<p class=dim>Read-only; this page reloads every %1 s.</p>\n</body></html>\n")
            .arg(PageRefreshSeconds)
            .arg(QLatin1String(Style), esc(version), state, facts,
                 historyHtml(snapshot.recentHistory));
    return html.toUtf8();
}

} // namespace status
