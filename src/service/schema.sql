-- The service's whole store. Applied at every start; each statement is idempotent.
CREATE TABLE IF NOT EXISTS accounts (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,  -- creation order breaks ties in places
  id TEXT NOT NULL UNIQUE,                -- the device's service identity
  name TEXT NOT NULL DEFAULT '',
  rating INTEGER NOT NULL,
  rewards INTEGER NOT NULL DEFAULT 0      -- every tournament reward earned so far
);

CREATE TABLE IF NOT EXISTS matches (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  dealer TEXT NOT NULL,
  other TEXT NOT NULL,
  dealer_rating INTEGER NOT NULL,         -- ratings at the pairing: what both devices compute with
  other_rating INTEGER NOT NULL,
  started_ms INTEGER NOT NULL,
  state TEXT NOT NULL DEFAULT 'running',  -- running, counted, decided, disputed
  winner TEXT                             -- set when decided by a verdict
);
CREATE INDEX IF NOT EXISTS matches_running ON matches (state, dealer, other);

-- What each device said about a match; one report per device and match, so a repeat is ignored.
CREATE TABLE IF NOT EXISTS reports (
  match INTEGER NOT NULL REFERENCES matches (id),
  player TEXT NOT NULL,
  win INTEGER NOT NULL,
  rating INTEGER NOT NULL,
  PRIMARY KEY (match, player)
);

-- Counted rating changes; the primary key makes counting a match twice impossible.
CREATE TABLE IF NOT EXISTS changes (
  match INTEGER NOT NULL REFERENCES matches (id),
  player TEXT NOT NULL,
  tournament INTEGER NOT NULL,
  before INTEGER NOT NULL,
  after INTEGER NOT NULL,
  PRIMARY KEY (match, player)
);
CREATE INDEX IF NOT EXISTS changes_tournament ON changes (tournament, player);

CREATE TABLE IF NOT EXISTS tournaments (
  id INTEGER PRIMARY KEY,
  started_ms INTEGER NOT NULL,
  ends_ms INTEGER NOT NULL,
  finished INTEGER NOT NULL DEFAULT 0
);

-- The final table of each finished tournament, kept as it was at the end.
CREATE TABLE IF NOT EXISTS standings (
  tournament INTEGER NOT NULL REFERENCES tournaments (id),
  player TEXT NOT NULL,
  name TEXT NOT NULL,
  score INTEGER NOT NULL,
  place INTEGER NOT NULL,
  reward INTEGER NOT NULL,
  PRIMARY KEY (tournament, player)
);
