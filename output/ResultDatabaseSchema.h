#pragma once
// The schema of a results database file, one for both file names: the old file
// ("kelvos5.db") differs only in the widths to which the program cuts names.
//
//   part            one per part; name upper case, cut to 24 (old 14) characters
//   characteristic  a named value of a part (by part name): nominal and tolerances
//                   as 32-bit reals; the name kept whole; unique per part and name
//   run             one analysis of a part at a time (seconds, 64 bits); unique
//   measurement     the value of a characteristic in the run of that time; unique
//                   per characteristic and time
//   text_key        a TEXT key of a part, identifier 1 .. 255, name up to 14
//   text_value      a TEXT value of a run for a key identifier (a run saved twice
//                   gets its values twice)
//   attribute, attribute_value   named attributes of a part and their values
// Fields the program never sets keep 0 or the empty text.
//
// application_id marks the file as a results database; user_version is the
// schema's version.
constexpr int kResultDatabaseApplicationId = 0x534F5256;  // "SORV"
constexpr int kResultDatabaseSchemaVersion = 1;

constexpr const char* kResultDatabaseSchema = R"SQL(
PRAGMA application_id = 1397707350;
PRAGMA user_version = 1;
CREATE TABLE part (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  description TEXT NOT NULL DEFAULT '',
  value1 INTEGER NOT NULL DEFAULT 0, value2 INTEGER NOT NULL DEFAULT 0, value3 INTEGER NOT NULL DEFAULT 0,
  value4 INTEGER NOT NULL DEFAULT 0, value5 INTEGER NOT NULL DEFAULT 0, value6 INTEGER NOT NULL DEFAULT 0,
  value7 INTEGER NOT NULL DEFAULT 0, value8 INTEGER NOT NULL DEFAULT 0, value9 INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE characteristic (
  id INTEGER PRIMARY KEY,
  part TEXT NOT NULL,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  flag1 INTEGER NOT NULL DEFAULT 0, flag2 INTEGER NOT NULL DEFAULT 0,
  int1 INTEGER NOT NULL DEFAULT 0, int2 INTEGER NOT NULL DEFAULT 0,
  nominal REAL NOT NULL DEFAULT 0, plus_tol REAL NOT NULL DEFAULT 0, minus_tol REAL NOT NULL DEFAULT 0,
  real1 REAL NOT NULL DEFAULT 0, real2 REAL NOT NULL DEFAULT 0, real3 REAL NOT NULL DEFAULT 0,
  real4 REAL NOT NULL DEFAULT 0, real5 REAL NOT NULL DEFAULT 0, real6 REAL NOT NULL DEFAULT 0,
  real7 REAL NOT NULL DEFAULT 0, real8 REAL NOT NULL DEFAULT 0, real9 REAL NOT NULL DEFAULT 0,
  real10 REAL NOT NULL DEFAULT 0,
  int3 INTEGER NOT NULL DEFAULT 0,
  UNIQUE (part, name)
);
CREATE TABLE run (
  id INTEGER PRIMARY KEY,
  part TEXT NOT NULL,
  flag INTEGER NOT NULL DEFAULT 0,
  time INTEGER NOT NULL,
  UNIQUE (part, time)
);
CREATE TABLE measurement (
  id INTEGER PRIMARY KEY,
  characteristic INTEGER NOT NULL REFERENCES characteristic(id) ON DELETE CASCADE,
  time INTEGER NOT NULL,
  value REAL NOT NULL,
  flag INTEGER NOT NULL DEFAULT 0,
  UNIQUE (characteristic, time)
);
CREATE TABLE text_key (
  id INTEGER PRIMARY KEY,
  part INTEGER NOT NULL REFERENCES part(id) ON DELETE CASCADE,
  identifier INTEGER NOT NULL CHECK (identifier BETWEEN 1 AND 255),
  name TEXT NOT NULL,
  UNIQUE (part, identifier)
);
CREATE TABLE text_value (
  id INTEGER PRIMARY KEY,
  run INTEGER NOT NULL REFERENCES run(id) ON DELETE CASCADE,
  key INTEGER NOT NULL,
  text TEXT NOT NULL
);
CREATE INDEX text_value_run ON text_value (run);
CREATE TABLE attribute (
  id INTEGER PRIMARY KEY,
  part INTEGER NOT NULL REFERENCES part(id) ON DELETE CASCADE,
  name TEXT NOT NULL
);
CREATE INDEX attribute_part ON attribute (part);
CREATE TABLE attribute_value (
  id INTEGER PRIMARY KEY,
  attribute INTEGER NOT NULL REFERENCES attribute(id) ON DELETE CASCADE,
  value TEXT NOT NULL
);
CREATE INDEX attribute_value_attribute ON attribute_value (attribute);
)SQL";
