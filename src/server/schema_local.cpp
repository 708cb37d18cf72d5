#include "server/schema.h"

namespace kelba::server {

// The workstation's scratch database holds work tables of reports that read
// it, each rebuilt by the window before its report runs. Nothing is kept
// there, so a table is simply made when missing.
void ensureScratchSchema(db::Connection& c) {
    // The presentados of one start per active campus (the totals report):
    // the campus's name line, the count, the start's name.
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS totalinicios (bdplan VARCHAR(100), bdpres INTEGER, bdnini VARCHAR(100))"));
}

}  // namespace kelba::server
