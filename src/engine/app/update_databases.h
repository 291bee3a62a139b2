// The update databases: every "*.rdb" file of a folder merged into the main
// resource database, which is saved to its own file after each update that
// brought something newer.
#pragma once

#include <string>

class TResourceManager;

// Merges the folder's update databases in name order (an entry replaces one of
// the same name only when it is strictly newer) and returns how many entries were
// taken. An update that cannot be read, or a database that cannot be saved, is
// reported on standard error and the others go on.
int MergeUpdateDatabases(TResourceManager& database, const std::string& folder);
