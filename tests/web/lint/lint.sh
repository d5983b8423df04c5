#!/bin/sh
# Lints the page's own script with the ESLint of package-lock.json, which
# npm installs into the build tree once, and again whenever the lock changes.
#   lint.sh NODE NPM LINT_DIR WEB_DIR
# LINT_DIR holds package.json, package-lock.json and eslint.config.mjs;
# npm's cache goes there too, so that no other build shares it. Exits 77,
# skipped, without node or npm.
node=$1 npm=$2 lint=$3 web=$4
if [ ! -x "$node" ] || [ ! -x "$npm" ]; then
    echo "skipped: linting the page's script needs node and npm, to install ESLint"
    exit 77
fi
cd "$lint" || exit 1
if ! cmp -s package-lock.json node_modules/.installed-lock.json; then
    "$npm" ci --cache "$lint/npm-cache" --no-audit --no-fund --update-notifier=false --loglevel=error || exit 1
    cp package-lock.json node_modules/.installed-lock.json || exit 1
fi
cd "$web" || exit 1
exec "$node" "$lint/node_modules/eslint/bin/eslint.js" --config "$lint/eslint.config.mjs" --max-warnings 0 -- *.js
