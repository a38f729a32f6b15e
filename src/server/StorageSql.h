// The SQL that both storages share: the tables, the inserts and the stats queries. Values are
// always bound as parameters ($1, $2...), which SQLite and PostgreSQL both read.
#pragma once

namespace server::sql {

// Holds fixed SQL text as inline constants, so all includers share one copy of each string. The
// table script is several statements in one string, each with IF NOT EXISTS, so it can run again
// on a database that already has the tables. The inserts fill the two tables, which the daily and
// funnel queries then group by day and by stage, the two indexed columns. Only idfa and stage
// accept NULL.
inline constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS access_reports (received_at BIGINT NOT NULL, day TEXT NOT NULL,"
    " cc TEXT NOT NULL, platform TEXT NOT NULL, package_name TEXT NOT NULL, cuid TEXT NOT NULL,"
    " idfv TEXT NOT NULL, idfa TEXT, access_type TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS events (received_at BIGINT NOT NULL, name TEXT NOT NULL,"
    " user_id TEXT NOT NULL, time BIGINT NOT NULL, params TEXT NOT NULL, stage INTEGER);"
    "CREATE INDEX IF NOT EXISTS access_reports_day ON access_reports (day);"
    "CREATE INDEX IF NOT EXISTS events_stage ON events (stage);";

inline constexpr const char* kInsertAccess =
    "INSERT INTO access_reports (received_at, day, cc, platform, package_name, cuid, idfv, idfa, access_type)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)";

inline constexpr const char* kInsertEvent =
    "INSERT INTO events (received_at, name, user_id, time, params, stage) VALUES ($1, $2, $3, $4, $5, $6)";

// A macro, because only literals join by standing side by side. An idfv with rows under two
// countries on one day adds 1 to each country's count but 1 to the day's total, so distinct counts
// must not be summed across groups.
#define SS_DAY_COUNTS                                         \
  "SUM(CASE WHEN access_type = 'install' THEN 1 ELSE 0 END)," \
  " SUM(CASE WHEN access_type = 'access' THEN 1 ELSE 0 END), COUNT(DISTINCT idfv)"

// The empty second column gives this query the same five columns as the two below.
inline constexpr const char* kDailyTotals =
    "SELECT day, '', " SS_DAY_COUNTS " FROM access_reports GROUP BY day ORDER BY day";
inline constexpr const char* kDailyByCountry =
    "SELECT day, cc, " SS_DAY_COUNTS " FROM access_reports GROUP BY day, cc ORDER BY day, cc";
inline constexpr const char* kDailyByPlatform =
    "SELECT day, platform, " SS_DAY_COUNTS " FROM access_reports GROUP BY day, platform ORDER BY day, platform";

#undef SS_DAY_COUNTS

// A user with three 'Try' rows on a stage counts once in the second column and three times in the
// third.
inline constexpr const char* kFunnel =
    "SELECT stage, COUNT(DISTINCT user_id), SUM(CASE WHEN name = 'Try' THEN 1 ELSE 0 END),"
    " SUM(CASE WHEN name = 'Clear' THEN 1 ELSE 0 END) FROM events WHERE stage IS NOT NULL"
    " GROUP BY stage ORDER BY stage";

}  // namespace server::sql
