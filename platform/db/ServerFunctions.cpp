#include "platform/db/ServerFunctions.h"

namespace Db {

namespace {

// Dates count in days from 30 Dec 1899, as the dialect's date numbers do;
// whole numbers round half to even as the dialect's conversions do.
constexpr char kScript[] = R"SQL(
DO $$ BEGIN
  CREATE COLLATION tarvo_nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;

CREATE OR REPLACE FUNCTION jet_fail(message text) RETURNS double precision LANGUAGE plpgsql AS
$$ BEGIN RAISE EXCEPTION '%', message USING ERRCODE = '22012'; END $$;

CREATE OR REPLACE FUNCTION jet_even(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN abs(x - trunc(x)) = 0.5 THEN 2 * round(x / 2) ELSE round(x) END $$;

CREATE OR REPLACE FUNCTION jet_ucase(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(s) $$;
CREATE OR REPLACE FUNCTION jet_lcase(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT lower(s) $$;
CREATE OR REPLACE FUNCTION jet_len(s text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length(s) $$;
CREATE OR REPLACE FUNCTION jet_left(s text, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT left(s, jet_even(n)::integer) $$;
CREATE OR REPLACE FUNCTION jet_right(s text, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT right(s, jet_even(n)::integer) $$;
CREATE OR REPLACE FUNCTION jet_mid(s text, start double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT substr(s, jet_even(start)::integer) $$;
CREATE OR REPLACE FUNCTION jet_mid(s text, start double precision, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT substr(s, jet_even(start)::integer, jet_even(n)::integer) $$;
CREATE OR REPLACE FUNCTION jet_instr(s text, part text) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT strpos(lower(s), lower(part)) $$;
CREATE OR REPLACE FUNCTION jet_trim(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT btrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION jet_ltrim(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT ltrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION jet_rtrim(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT rtrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION jet_space(n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT repeat(' ', jet_even(n)::integer) $$;

CREATE OR REPLACE FUNCTION jet_nz(v anycompatible, otherwise anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(v, otherwise) $$;
CREATE OR REPLACE FUNCTION jet_nz(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(v, '') $$;
CREATE OR REPLACE FUNCTION jet_nz(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(v, 0) $$;
CREATE OR REPLACE FUNCTION jet_iif(c boolean, a anycompatible, b anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN c THEN a ELSE b END $$;
CREATE OR REPLACE FUNCTION jet_isnull(v anyelement) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT v IS NULL $$;

CREATE OR REPLACE FUNCTION jet_cdbl(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION jet_cdbl(v timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT extract(epoch FROM v - timestamp '1899-12-30')::double precision / 86400 $$;
CREATE OR REPLACE FUNCTION jet_cdbl(v text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}' THEN jet_cdbl(v::timestamp) ELSE v::double precision END $$;
CREATE OR REPLACE FUNCTION jet_cdate(v double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('second', timestamp '1899-12-30' + v * interval '1 day' + interval '0.5 second') $$;
CREATE OR REPLACE FUNCTION jet_cdate(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION jet_cdate(v text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT v::timestamp $$;
CREATE OR REPLACE FUNCTION jet_clng(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_even(v)::integer $$;
CREATE OR REPLACE FUNCTION jet_cint(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_even(v)::integer $$;
CREATE OR REPLACE FUNCTION jet_int(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT floor(v) $$;
CREATE OR REPLACE FUNCTION jet_fix(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT trunc(v) $$;
CREATE OR REPLACE FUNCTION jet_round(v double precision, places integer DEFAULT 0) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT jet_even(v * 10 ^ places) / 10 ^ places $$;
CREATE OR REPLACE FUNCTION jet_val(v text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(substring(replace(v, ' ', '') FROM '^[-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?')::double precision, 0) $$;

-- A value as the text the files store it as.
CREATE OR REPLACE FUNCTION jet_cstr(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION jet_cstr(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION jet_cstr(v timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v::time = time '00:00' THEN to_char(v, 'YYYY-MM-DD') ELSE to_char(v, 'YYYY-MM-DD HH24:MI:SS') END $$;
CREATE OR REPLACE FUNCTION jet_cstr(v boolean) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v THEN 'True' ELSE 'False' END $$;
CREATE OR REPLACE FUNCTION jet_concat(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN a IS NULL AND b IS NULL THEN NULL ELSE coalesce(a, '') || coalesce(b, '') END $$;

CREATE OR REPLACE FUNCTION jet_year(v timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT extract(year FROM v)::integer $$;
CREATE OR REPLACE FUNCTION jet_month(v timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT extract(month FROM v)::integer $$;
CREATE OR REPLACE FUNCTION jet_day(v timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT extract(day FROM v)::integer $$;
CREATE OR REPLACE FUNCTION jet_datevalue(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('day', v) $$;
CREATE OR REPLACE FUNCTION jet_weekday(v timestamp, first integer DEFAULT 1) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT ((extract(dow FROM v)::integer - (CASE WHEN first = 0 THEN 1 ELSE first END - 1) + 7) % 7) + 1 $$;

-- The ranges of dates the translator asks conditions on a date's year,
-- month or day as; a value no date has gives an empty range, and every
-- date (-infinity to infinity) leaves the condition itself to decide.
CREATE OR REPLACE FUNCTION jet_yearfrom(y double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN y <> trunc(y) THEN timestamp 'infinity' WHEN y < 1000 OR y > 9998 OR y = 1899 THEN timestamp '-infinity'
              ELSE make_timestamp(y::integer, 1, 1, 0, 0, 0) END $$;
CREATE OR REPLACE FUNCTION jet_yearto(y double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN y <> trunc(y) THEN timestamp '-infinity' WHEN y < 1000 OR y > 9998 OR y = 1899 THEN timestamp 'infinity'
              ELSE make_timestamp(y::integer + 1, 1, 1, 0, 0, 0) END $$;
CREATE OR REPLACE FUNCTION jet_monthfrom(y double precision, m double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN y <> trunc(y) OR m <> trunc(m) OR m < 1 OR m > 12 THEN timestamp 'infinity'
              WHEN y < 1000 OR y > 9998 OR y = 1899 THEN timestamp '-infinity'
              ELSE make_timestamp(y::integer, m::integer, 1, 0, 0, 0) END $$;
CREATE OR REPLACE FUNCTION jet_monthto(y double precision, m double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN y <> trunc(y) OR m <> trunc(m) OR m < 1 OR m > 12 THEN timestamp '-infinity'
              WHEN y < 1000 OR y > 9998 OR y = 1899 THEN timestamp 'infinity'
              ELSE make_timestamp(y::integer, m::integer, 1, 0, 0, 0) + interval '1 month' END $$;
CREATE OR REPLACE FUNCTION jet_dayfrom(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN d <> date_trunc('day', d) THEN timestamp 'infinity' WHEN extract(year FROM d) = 1899 THEN timestamp '-infinity'
              ELSE d END $$;
CREATE OR REPLACE FUNCTION jet_dayto(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN d <> date_trunc('day', d) THEN timestamp '-infinity' WHEN extract(year FROM d) = 1899 THEN timestamp 'infinity'
              ELSE d + interval '1 day' END $$;
CREATE OR REPLACE FUNCTION jet_rangeisexact(f timestamp, t timestamp) RETURNS boolean LANGUAGE sql IMMUTABLE AS
$$ SELECT f > timestamp '-infinity' OR t < timestamp 'infinity' $$;

-- + and - whose operands' kinds show only when the statement runs.
CREATE OR REPLACE FUNCTION jet_add(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION jet_add(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT a || b $$;
CREATE OR REPLACE FUNCTION jet_add(a timestamp, b double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_cdate(jet_cdbl(a) + b) $$;
CREATE OR REPLACE FUNCTION jet_add(a double precision, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_cdate(a + jet_cdbl(b)) $$;
CREATE OR REPLACE FUNCTION jet_sub(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT a - b $$;
CREATE OR REPLACE FUNCTION jet_sub(a timestamp, b double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_cdate(jet_cdbl(a) - b) $$;
CREATE OR REPLACE FUNCTION jet_sub(a timestamp, b timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_cdbl(a) - jet_cdbl(b) $$;

CREATE OR REPLACE FUNCTION jet_div(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN b = 0 THEN jet_fail('Division by zero') ELSE a / b END $$;
CREATE OR REPLACE FUNCTION jet_intdiv(a double precision, b double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN jet_even(b) = 0 THEN jet_fail('Division by zero')::bigint ELSE trunc(jet_even(a) / jet_even(b))::bigint END $$;
CREATE OR REPLACE FUNCTION jet_mod(a double precision, b double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN jet_even(b) = 0 THEN jet_fail('Division by zero')::bigint
              ELSE (jet_even(a)::numeric % jet_even(b)::numeric)::bigint END $$;

-- Like with the dialect's patterns (* ? # [list] [!list]), without regard
-- to case.
-- (Worked out under a collation of its own: regular expressions do not take
-- the case-blind one.)
CREATE OR REPLACE FUNCTION jet_like_c(s text, pattern text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  re text := '^';
  i integer := 1;
  c text;
  inList boolean := false;
BEGIN
  IF s IS NULL OR pattern IS NULL THEN RETURN NULL; END IF;
  WHILE i <= length(pattern) LOOP
    c := substr(pattern, i, 1);
    IF inList THEN
      IF c = ']' THEN inList := false; re := re || ']';
      ELSIF c = '\' THEN re := re || '\\';
      ELSE re := re || c; END IF;
    ELSIF c = '*' THEN re := re || '.*';
    ELSIF c = '?' THEN re := re || '.';
    ELSIF c = '#' THEN re := re || '[0-9]';
    ELSIF c = '[' THEN
      inList := true; re := re || '[';
      IF substr(pattern, i + 1, 1) = '!' THEN re := re || '^'; i := i + 1; END IF;
    ELSIF c ~ '[A-Za-z0-9 ]' THEN re := re || c;
    ELSE re := re || '\' || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN s ~* (re || '$');
END $$;
CREATE OR REPLACE FUNCTION jet_like(s text, pattern text) RETURNS boolean LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_like_c(s COLLATE "C", pattern COLLATE "C") $$;

CREATE OR REPLACE FUNCTION jet_first_step(kept anyelement, v anyelement) RETURNS anyelement LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT kept $$;
CREATE OR REPLACE FUNCTION jet_last_step(kept anyelement, v anyelement) RETURNS anyelement LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT v $$;
DO $$ BEGIN
  CREATE AGGREGATE jet_first(anyelement) (sfunc = jet_first_step, stype = anyelement);
  CREATE AGGREGATE jet_last(anyelement) (sfunc = jet_last_step, stype = anyelement);
EXCEPTION WHEN duplicate_function THEN NULL;
END $$;
)SQL";

} // namespace

QString ServerFunctionsScript() { return QString::fromUtf8(kScript); }

} // namespace Db
