#!/usr/bin/env bash
# Builds the suite and shows the obc tool at work on the bundled rule table.
# Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

obc=build/default/bin/obc
table=build/default/tables/demo.obk
echo "\$ obc dump $table"
"$obc" dump "$table"
