/*
 * Holds one PostgreSQL script that gives the server the dialect's functions and operators as jet_
 * functions, created in the session's current schema. Many names are overloaded on number, text
 * and timestamp, so the server picks the body by argument type. Counts and positions are rounded
 * by jet_even, texts become dates through jet_text_date, and bad arguments mostly end in jet_fail
 * or jet_fail_as. Order matters: the server by default checks a LANGUAGE sql body when it is
 * created, so helpers must stand above their callers. The script can be run again: bodies are
 * replaced, and an existing collation or aggregate is left as it is.
 */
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

-- Functions whose result has another type than in an earlier version are
-- made again (the copy drops what is made of them first).
DO $$
DECLARE
  f record;
BEGIN
  FOR f IN SELECT p.oid::regprocedure AS signature FROM pg_catalog.pg_proc p
           JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
           WHERE n.nspname = current_schema()
             AND (p.oid::regprocedure::text, p.prorettype::regtype::text) IN
                 (('jet_int(double precision)', 'double precision'), ('jet_fix(double precision)', 'double precision'),
                  ('jet_cint(double precision)', 'integer'), ('jet_clng(double precision)', 'integer'))
  LOOP
    EXECUTE 'DROP FUNCTION ' || f.signature || ' CASCADE';
  END LOOP;
END $$;

CREATE OR REPLACE FUNCTION jet_fail(message text) RETURNS double precision LANGUAGE plpgsql AS
$$ BEGIN RAISE EXCEPTION '%', message USING ERRCODE = '22012'; END $$;
-- A failure where a value of the model's type is due.
CREATE OR REPLACE FUNCTION jet_fail_as(message text, model anyelement) RETURNS anyelement LANGUAGE plpgsql AS
$$ BEGIN RAISE EXCEPTION '%', message USING ERRCODE = '22023'; END $$;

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
-- InStr([start,] text, sought[, compare]): compare 0 matches case, anything
-- else (and none) ignores it. (Searched under a collation of their own: the
-- case-blind one finds no parts of a text.)
CREATE OR REPLACE FUNCTION jet_instr(start double precision, s text, part text, compare double precision DEFAULT NULL)
RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN start IS NULL THEN NULL
              WHEN jet_even(start) < 1 THEN jet_fail_as('Invalid argument to InStr', 0)
              WHEN s IS NULL OR part IS NULL THEN NULL
              WHEN jet_even(start) > length(s) THEN 0
              WHEN length(part) = 0 THEN jet_even(start)::integer
              ELSE coalesce(nullif(CASE WHEN jet_even(compare) = 0
                                        THEN strpos(substr(s, jet_even(start)::integer) COLLATE "C", part COLLATE "C")
                                        ELSE strpos(lower(substr(s, jet_even(start)::integer)) COLLATE "C",
                                                    lower(part) COLLATE "C") END, 0) + jet_even(start)::integer - 1, 0) END $$;
CREATE OR REPLACE FUNCTION jet_instr(s text, part text) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_instr(1, s, part) $$;
CREATE OR REPLACE FUNCTION jet_trim(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT btrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION jet_ltrim(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT ltrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION jet_rtrim(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT rtrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION jet_space(n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT repeat(' ', jet_even(n)::integer) $$;
-- String(n, character): n times a text's first character, or the character
-- of a character code.
CREATE OR REPLACE FUNCTION jet_string(n double precision, c text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN n IS NULL OR c IS NULL THEN NULL
              WHEN jet_even(n) < 0 OR jet_even(n) > 1000000 OR length(c) = 0 THEN jet_fail_as('Invalid argument to String', ''::text)
              ELSE repeat(left(c, 1), jet_even(n)::integer) END $$;
CREATE OR REPLACE FUNCTION jet_string(n double precision, code double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN n IS NULL OR code IS NULL THEN NULL
              WHEN jet_even(n) < 0 OR jet_even(n) > 1000000 OR jet_even(code) < 1 OR jet_even(code) > 255
                THEN jet_fail_as('Invalid argument to String', ''::text)
              ELSE repeat(chr(jet_even(code)::integer), jet_even(n)::integer) END $$;

CREATE OR REPLACE FUNCTION jet_nz(v anycompatible, otherwise anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(v, otherwise) $$;
CREATE OR REPLACE FUNCTION jet_nz(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(v, '') $$;
CREATE OR REPLACE FUNCTION jet_nz(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(v, 0) $$;
CREATE OR REPLACE FUNCTION jet_iif(c boolean, a anycompatible, b anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN c THEN a ELSE b END $$;
CREATE OR REPLACE FUNCTION jet_isnull(v anyelement) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT v IS NULL $$;
CREATE OR REPLACE FUNCTION jet_isnull(v text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT v IS NULL $$;

-- A text the system reads as a date: the stored forms, or month first
-- "M/d/yyyy" with an optional "H:mm[:ss]" and " AM"/" PM"; else Null.
CREATE OR REPLACE FUNCTION jet_text_date(t text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s text COLLATE "C" := btrim(t);
  m text[];
  h integer;
BEGIN
  IF s ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}([ T][0-9]{2}:[0-9]{2}(:[0-9]{2}(\.[0-9]+)?)?)?$' THEN
    RETURN date_trunc('second', replace(s, 'T', ' ')::timestamp);
  END IF;
  IF s ~ '^[0-9]{2}:[0-9]{2}(:[0-9]{2})?$' THEN
    RETURN timestamp '1899-12-30' + s::time;
  END IF;
  m := regexp_match(s, '^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})( ([0-9]{1,2}):([0-9]{2})(:([0-9]{2}))?( ?([AaPp][Mm]))?)?$');
  IF m IS NULL THEN RETURN NULL; END IF;
  h := coalesce(m[5]::integer, 0);
  IF m[10] IS NOT NULL THEN
    IF h < 1 OR h > 12 THEN RETURN NULL; END IF;
    h := h % 12 + CASE WHEN upper(m[10]) = 'PM' THEN 12 ELSE 0 END;
  END IF;
  RETURN make_timestamp(m[3]::integer, m[1]::integer, m[2]::integer, h, coalesce(m[6]::integer, 0), coalesce(m[8]::integer, 0));
EXCEPTION WHEN OTHERS THEN
  RETURN NULL;
END $$;

-- A text that stands beside a number: its number when the whole text is
-- one, else a failure of the operator.
CREATE OR REPLACE FUNCTION jet_number(v text, op text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v IS NULL THEN NULL
              WHEN btrim(v COLLATE "C") ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eEdD][-+]?[0-9]+)?$'
                THEN btrim(translate(v COLLATE "C", 'dD', 'ee'))::double precision
              ELSE jet_fail_as('Data type mismatch in ' || op || ' of ''' || v || '''', 0::double precision) END $$;

CREATE OR REPLACE FUNCTION jet_cdbl(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION jet_cdbl(v timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT extract(epoch FROM v - timestamp '1899-12-30')::double precision / 86400 $$;
-- A text as a number: a numeric text, or a date's date number.
CREATE OR REPLACE FUNCTION jet_cdbl(v text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v IS NULL THEN NULL
              WHEN jet_text_date(v) IS NOT NULL THEN jet_cdbl(jet_text_date(v))
              ELSE jet_number(v, 'CDbl') END $$;
CREATE OR REPLACE FUNCTION jet_cdate(v double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('second', timestamp '1899-12-30' + v * interval '1 day' + interval '0.5 second') $$;
CREATE OR REPLACE FUNCTION jet_cdate(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION jet_cdate(v text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v IS NULL THEN NULL
              ELSE coalesce(jet_text_date(v), jet_fail_as('Data type mismatch in CDate of ''' || v || '''', NULL::timestamp)) END $$;
-- CInt and CLng round a half to the even neighbour, within the 64-bit
-- range the files keep whole numbers in.
CREATE OR REPLACE FUNCTION jet_whole(v double precision, function text) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v IS NULL THEN NULL
              WHEN v = 'NaN'::double precision OR abs(jet_even(v)) >= 9.2233720368547758e18
                THEN jet_fail_as('Overflow in ' || function, 0::bigint)
              ELSE jet_even(v)::bigint END $$;
CREATE OR REPLACE FUNCTION jet_clng(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_whole(v, 'CLng') $$;
CREATE OR REPLACE FUNCTION jet_cint(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_whole(v, 'CInt') $$;
CREATE OR REPLACE FUNCTION jet_int(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT floor(v)::bigint $$;
CREATE OR REPLACE FUNCTION jet_fix(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT trunc(v)::bigint $$;
CREATE OR REPLACE FUNCTION jet_int(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', v) $$;
CREATE OR REPLACE FUNCTION jet_fix(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', v) $$;
CREATE OR REPLACE FUNCTION jet_round(v double precision, places integer DEFAULT 0) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT jet_even(v * 10 ^ places) / 10 ^ places $$;
CREATE OR REPLACE FUNCTION jet_round(v integer, places integer DEFAULT 0) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT v $$;
CREATE OR REPLACE FUNCTION jet_round(v bigint, places integer DEFAULT 0) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT v $$;
CREATE OR REPLACE FUNCTION jet_val(v text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v IS NOT NULL THEN
              coalesce(substring(replace(v COLLATE "C", ' ', '') FROM '^[-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?')::double precision, 0) END $$;

-- A value as the text the files store it as.
CREATE OR REPLACE FUNCTION jet_cstr(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
-- A number with up to 15 significant digits ("0.3", "150", "1.5E+20").
CREATE OR REPLACE FUNCTION jet_cstr(v double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  e integer;
  m numeric;
  t text;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF v = 'NaN'::double precision THEN RETURN 'NaN'; END IF;
  IF v = 'Infinity'::double precision THEN RETURN 'Inf'; END IF;
  IF v = '-Infinity'::double precision THEN RETURN '-Inf'; END IF;
  IF v = 0 OR (abs(v) < 1e15 AND abs(v) >= 1e-5) THEN
    t := (v::numeric)::text;
  ELSE
    e := floor(log(abs(v::numeric)))::integer;
    m := round(v::numeric / (10::numeric ^ e), 14);
    IF abs(m) >= 10 THEN m := round(m / 10, 14); e := e + 1; END IF;
    t := m::text;
  END IF;
  IF strpos(t, '.') > 0 THEN t := rtrim(rtrim(t, '0'), '.'); END IF;
  IF e IS NULL THEN RETURN t; END IF;
  RETURN t || 'E' || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
END $$;
CREATE OR REPLACE FUNCTION jet_cstr(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION jet_cstr(v timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v::time = time '00:00' THEN to_char(v, 'YYYY-MM-DD') ELSE to_char(v, 'YYYY-MM-DD HH24:MI:SS') END $$;
CREATE OR REPLACE FUNCTION jet_cstr(v boolean) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v THEN 'True' ELSE 'False' END $$;
-- The text functions of a number or a date work on its text.
CREATE OR REPLACE FUNCTION jet_len(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length(jet_cstr(v)) $$;
CREATE OR REPLACE FUNCTION jet_len(v timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length(jet_cstr(v)) $$;
CREATE OR REPLACE FUNCTION jet_left(v double precision, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_left(jet_cstr(v), n) $$;
CREATE OR REPLACE FUNCTION jet_left(v timestamp, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_left(jet_cstr(v), n) $$;
CREATE OR REPLACE FUNCTION jet_right(v double precision, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_right(jet_cstr(v), n) $$;
CREATE OR REPLACE FUNCTION jet_right(v timestamp, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_right(jet_cstr(v), n) $$;
CREATE OR REPLACE FUNCTION jet_mid(v double precision, start double precision, n double precision DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN n IS NULL THEN jet_mid(jet_cstr(v), start) ELSE jet_mid(jet_cstr(v), start, n) END $$;
CREATE OR REPLACE FUNCTION jet_mid(v timestamp, start double precision, n double precision DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN n IS NULL THEN jet_mid(jet_cstr(v), start) ELSE jet_mid(jet_cstr(v), start, n) END $$;
CREATE OR REPLACE FUNCTION jet_trim(v double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_cstr(v) $$;
CREATE OR REPLACE FUNCTION jet_ucase(v double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_cstr(v) $$;
CREATE OR REPLACE FUNCTION jet_lcase(v double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_cstr(v) $$;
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
CREATE OR REPLACE FUNCTION jet_timevalue(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT timestamp '1899-12-30' + date_trunc('second', v)::time $$;
CREATE OR REPLACE FUNCTION jet_timevalue(v text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_timevalue(jet_cdate(v)) $$;

-- The intervals of DateAdd and DateDiff, in small letters.
CREATE OR REPLACE FUNCTION jet_interval(i text, function text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN lower(i COLLATE "C") IN ('yyyy', 'q', 'm', 'y', 'd', 'w', 'ww', 'h', 'n', 's') THEN lower(i COLLATE "C")
              ELSE jet_fail_as('Invalid interval ''' || i || ''' in ' || function, ''::text) END $$;
-- DateAdd(interval, number, date): months, quarters and years keep the day,
-- cut to the last day of a shorter month.
CREATE OR REPLACE FUNCTION jet_dateadd(i text, n double precision, d timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  k text;
  m double precision;
  r timestamp;
BEGIN
  IF i IS NULL OR n IS NULL OR d IS NULL THEN RETURN NULL; END IF;
  k := jet_interval(i, 'DateAdd');
  m := jet_even(n);
  BEGIN
    r := d + m * CASE k WHEN 'yyyy' THEN interval '1 year' WHEN 'q' THEN interval '3 months' WHEN 'm' THEN interval '1 month'
                        WHEN 'ww' THEN interval '7 days' WHEN 'h' THEN interval '1 hour' WHEN 'n' THEN interval '1 minute'
                        WHEN 's' THEN interval '1 second' ELSE interval '1 day' END;
  EXCEPTION WHEN datetime_field_overflow OR interval_field_overflow OR numeric_value_out_of_range THEN
    r := NULL;
  END;
  IF r IS NULL OR extract(year FROM r) < 100 OR extract(year FROM r) > 9999 THEN
    RAISE EXCEPTION 'Date out of range in DateAdd' USING ERRCODE = '22008';
  END IF;
  RETURN r;
END $$;
CREATE OR REPLACE FUNCTION jet_dateadd(i text, n double precision, d text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_dateadd(i, n, jet_cdate(d)) $$;
-- DateDiff(interval, from, to[, first day of the week]): the boundaries
-- passed; years, quarters and months by the calendar, days by the date,
-- hours, minutes and seconds by the clock, "ww" the first days of the week.
CREATE OR REPLACE FUNCTION jet_datediff(i text, a timestamp, b timestamp, first double precision DEFAULT 1,
                                        week double precision DEFAULT 1) RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  k text;
  f integer;
  sa bigint;
  sb bigint;
BEGIN
  IF i IS NULL OR a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
  k := jet_interval(i, 'DateDiff');
  f := coalesce(jet_even(first), 1)::integer;
  IF f < 0 OR f > 7 THEN RAISE EXCEPTION 'Invalid argument to DateDiff' USING ERRCODE = '22023'; END IF;
  IF f = 0 THEN f := 1; END IF;
  sa := floor(extract(epoch FROM a - timestamp '1899-12-30'))::bigint;
  sb := floor(extract(epoch FROM b - timestamp '1899-12-30'))::bigint;
  RETURN CASE k
    WHEN 'yyyy' THEN extract(year FROM b) - extract(year FROM a)
    WHEN 'q' THEN (extract(year FROM b) * 4 + (extract(month FROM b)::integer - 1) / 3)
                - (extract(year FROM a) * 4 + (extract(month FROM a)::integer - 1) / 3)
    WHEN 'm' THEN (extract(year FROM b) * 12 + extract(month FROM b)) - (extract(year FROM a) * 12 + extract(month FROM a))
    WHEN 'w' THEN (b::date - a::date) / 7
    WHEN 'ww' THEN ((b::date - ((extract(dow FROM b)::integer + 1 - f + 7) % 7))
                  - (a::date - ((extract(dow FROM a)::integer + 1 - f + 7) % 7))) / 7
    WHEN 'h' THEN floor(sb / 3600.0) - floor(sa / 3600.0)
    WHEN 'n' THEN floor(sb / 60.0) - floor(sa / 60.0)
    WHEN 's' THEN sb - sa
    ELSE b::date - a::date END;
END $$;
CREATE OR REPLACE FUNCTION jet_datediff(i text, a text, b text, first double precision DEFAULT 1,
                                        week double precision DEFAULT 1) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_datediff(i, jet_cdate(a), jet_cdate(b), first, week) $$;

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
-- The mixes: a text beside a number is its number (or a failure), a text
-- beside a date is joined to the date's text; a date is added to no date
-- and taken from no number.
CREATE OR REPLACE FUNCTION jet_add(a text, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_number(a, '+') + b $$;
CREATE OR REPLACE FUNCTION jet_add(a double precision, b text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT a + jet_number(b, '+') $$;
CREATE OR REPLACE FUNCTION jet_add(a timestamp, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_cstr(a) || b $$;
CREATE OR REPLACE FUNCTION jet_add(a text, b timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT a || jet_cstr(b) $$;
CREATE OR REPLACE FUNCTION jet_add(a timestamp, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL
              ELSE jet_fail_as('A date can only have days added or taken away, or another date taken away', a) END $$;
CREATE OR REPLACE FUNCTION jet_sub(a text, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_number(a, '-') - b $$;
CREATE OR REPLACE FUNCTION jet_sub(a double precision, b text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT a - jet_number(b, '-') $$;
CREATE OR REPLACE FUNCTION jet_sub(a text, b text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_number(a, '-') - jet_number(b, '-') $$;
CREATE OR REPLACE FUNCTION jet_sub(a timestamp, b text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_cdate(jet_cdbl(a) - jet_number(b, '-')) $$;
CREATE OR REPLACE FUNCTION jet_sub(a double precision, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL
              ELSE jet_fail_as('A date can only have days added or taken away, or another date taken away', b) END $$;
CREATE OR REPLACE FUNCTION jet_sub(a text, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT jet_sub(jet_number(a, '-'), b) $$;

CREATE OR REPLACE FUNCTION jet_div(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN b = 0 THEN jet_fail('Division by zero') ELSE a / b END $$;
CREATE OR REPLACE FUNCTION jet_intdiv(a double precision, b double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN jet_even(b) = 0 THEN jet_fail('Division by zero')::bigint ELSE trunc(jet_even(a) / jet_even(b))::bigint END $$;
CREATE OR REPLACE FUNCTION jet_mod(a double precision, b double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN jet_even(b) = 0 THEN jet_fail('Division by zero')::bigint
              ELSE (jet_even(a)::numeric % jet_even(b)::numeric)::bigint END $$;

-- Format(value[, pattern]): number patterns (0 # . , % and up to three
-- sections for positive, negative and zero numbers), date patterns (d m y
-- h n s w q c, AM/PM, A/P), the named patterns, and other patterns as the
-- text they hold. (Read under a collation of their own.)
CREATE OR REPLACE FUNCTION jet_format_sections(pattern text) RETURNS text[] LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p text COLLATE "C" := pattern;
  out text[] := '{}';
  cur text COLLATE "C" := '';
  quoted boolean := false;
  i integer := 1;
  c text COLLATE "C";
BEGIN
  WHILE i <= length(p) LOOP
    c := substr(p, i, 1);
    IF c = '"' THEN
      quoted := NOT quoted;
      cur := cur || c;
    ELSIF c = '\' AND NOT quoted AND i < length(p) THEN
      cur := cur || c || substr(p, i + 1, 1);
      i := i + 1;
    ELSIF c = ';' AND NOT quoted THEN
      out := out || cur::text;
      cur := '';
    ELSE
      cur := cur || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out || cur::text;
END $$;

-- 'number' when a digit place stands outside quotes, else 'date' when a
-- date part does, else 'text'.
CREATE OR REPLACE FUNCTION jet_format_kind(pattern text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p text COLLATE "C" := pattern;
  i integer := 1;
  c text COLLATE "C";
  quoted boolean := false;
  isDate boolean := false;
BEGIN
  WHILE i <= length(p) LOOP
    c := substr(p, i, 1);
    IF c = '"' THEN
      quoted := NOT quoted;
    ELSIF quoted THEN
      NULL;
    ELSIF c = '\' THEN
      i := i + 1;
    ELSIF c = '0' OR c = '#' THEN
      RETURN 'number';
    ELSIF strpos('dmyhnswqcDMYHNSWQC', c) > 0 OR upper(substr(p, i, 5)) = 'AM/PM' OR upper(substr(p, i, 3)) = 'A/P' THEN
      isDate := true;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN CASE WHEN isDate THEN 'date' ELSE 'text' END;
END $$;

-- The pattern with quotes and escapes taken as the text they stand for.
CREATE OR REPLACE FUNCTION jet_format_literal(pattern text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p text COLLATE "C" := pattern;
  out text := '';
  i integer := 1;
  c text COLLATE "C";
  quoted boolean := false;
BEGIN
  WHILE i <= length(p) LOOP
    c := substr(p, i, 1);
    IF c = '"' THEN
      quoted := NOT quoted;
    ELSIF c = '\' AND NOT quoted AND i < length(p) THEN
      i := i + 1;
      out := out || substr(p, i, 1);
    ELSE
      out := out || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out;
END $$;

-- One section of a number pattern applied to a magnitude (0 or more); with
-- negative set, "-" goes in front unless it rounds to zero.
CREATE OR REPLACE FUNCTION jet_format_magnitude(magnitude double precision, section text, negative boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s text COLLATE "C" := section;
  n integer := length(section);
  kinds text[] := '{}';
  texts text[] := '{}';
  i integer := 1;
  j integer;
  c text COLLATE "C";
  point boolean := false;
  cnt integer;
  intEnd integer;
  firstInt integer := 0;
  lastInt integer := 0;
  intPlaces integer := 0;
  fracPlaces integer := 0;
  grouping boolean := false;
  scale double precision := 1;
  d numeric;
  intDigits text;
  fracDigits text := '';
  padded text;
  grouped text := '';
  minimum integer := 0;
  seenZero boolean := false;
  lastFrac integer := 0;
  k integer := 0;
  intIndex integer := 0;
  fracIndex integer := 0;
  intWritten boolean := false;
  fromRight integer;
  out text := '';
BEGIN
  WHILE i <= n LOOP
    c := substr(s, i, 1);
    IF c = '"' THEN
      j := strpos(substr(s, i + 1), '"');
      j := CASE WHEN j = 0 THEN n + 1 ELSE i + j END;
      kinds := kinds || 'l'::text;
      texts := texts || substr(s, i + 1, j - i - 1)::text;
      i := j;
    ELSIF c = '\' AND i < n THEN
      i := i + 1;
      kinds := kinds || 'l'::text;
      texts := texts || substr(s, i, 1)::text;
    ELSIF c = '0' OR c = '#' THEN
      kinds := kinds || 'd'::text;
      texts := texts || c::text;
    ELSIF c = '.' AND NOT point THEN
      point := true;
      kinds := kinds || 'p'::text;
      texts := texts || c::text;
    ELSIF c = ',' THEN
      kinds := kinds || 'c'::text;
      texts := texts || c::text;
    ELSIF c = '%' THEN
      kinds := kinds || '%'::text;
      texts := texts || c::text;
    ELSE
      kinds := kinds || 'l'::text;
      texts := texts || c::text;
    END IF;
    i := i + 1;
  END LOOP;
  cnt := coalesce(array_length(kinds, 1), 0);
  intEnd := coalesce(array_position(kinds, 'p'), cnt + 1);
  FOR i IN 1..cnt LOOP
    IF kinds[i] = 'd' THEN
      IF i < intEnd THEN
        IF firstInt = 0 THEN firstInt := i; END IF;
        lastInt := i;
        intPlaces := intPlaces + 1;
      ELSE
        fracPlaces := fracPlaces + 1;
      END IF;
    END IF;
  END LOOP;
  -- Commas between whole-number places group, commas right after the last
  -- of them divide by 1000, others are written as they stand.
  FOR i IN 1..cnt LOOP
    IF kinds[i] = '%' THEN
      scale := scale * 100;
    ELSIF kinds[i] = 'c' THEN
      IF firstInt > 0 AND i > firstInt AND i < lastInt THEN
        grouping := true;
      ELSIF firstInt > 0 AND i > lastInt AND i < intEnd THEN
        scale := scale / 1000;
      ELSE
        kinds[i] := 'l';
      END IF;
    END IF;
  END LOOP;
  -- The number as its 15 shown digits, a half rounded away from zero.
  d := round((magnitude * scale)::numeric, fracPlaces);
  intDigits := CASE WHEN d < 1 THEN '' ELSE trunc(d)::text END;
  IF fracPlaces > 0 THEN
    fracDigits := substr(d::text, strpos(d::text, '.') + 1);
  END IF;
  IF grouping THEN
    FOR i IN firstInt..lastInt LOOP
      IF kinds[i] = 'd' THEN
        seenZero := seenZero OR texts[i] = '0';
        IF seenZero THEN minimum := minimum + 1; END IF;
      END IF;
    END LOOP;
    padded := lpad(intDigits, greatest(minimum, length(intDigits)), '0');
    FOR i IN 1..length(padded) LOOP
      IF i > 1 AND (length(padded) - i + 1) % 3 = 0 THEN grouped := grouped || ','; END IF;
      grouped := grouped || substr(padded, i, 1);
    END LOOP;
  END IF;
  -- The last place after the point that is written: a "0" place, or a "#"
  -- place up to the last digit that is not zero.
  FOR i IN intEnd..cnt LOOP
    IF kinds[i] = 'd' THEN
      k := k + 1;
      IF texts[i] = '0' OR substr(fracDigits, k, 1) <> '0' THEN lastFrac := k; END IF;
    END IF;
  END LOOP;
  FOR i IN 1..cnt LOOP
    IF kinds[i] = 'd' THEN
      IF i < intEnd THEN
        IF grouping THEN
          IF NOT intWritten THEN out := out || grouped; END IF;
        ELSE
          -- Right-aligned; the leftmost place also takes the digits beyond
          -- the places.
          fromRight := intPlaces - 1 - intIndex;
          IF intIndex = 0 AND length(intDigits) > intPlaces THEN
            out := out || left(intDigits, length(intDigits) - intPlaces);
          END IF;
          IF fromRight < length(intDigits) THEN
            out := out || substr(intDigits, length(intDigits) - fromRight, 1);
          ELSIF texts[i] = '0' THEN
            out := out || '0';
          END IF;
        END IF;
        intWritten := true;
        intIndex := intIndex + 1;
      ELSE
        fracIndex := fracIndex + 1;
        IF fracIndex <= lastFrac THEN out := out || substr(fracDigits, fracIndex, 1); END IF;
      END IF;
    ELSIF kinds[i] = 'p' THEN
      IF NOT intWritten THEN
        out := out || intDigits;
        intWritten := true;
      END IF;
      out := out || '.';
    ELSIF kinds[i] = '%' THEN
      out := out || '%';
    ELSIF kinds[i] = 'l' THEN
      out := out || texts[i];
    END IF;
  END LOOP;
  RETURN CASE WHEN negative AND d <> 0 THEN '-' || out ELSE out END;
END $$;

CREATE OR REPLACE FUNCTION jet_format_number(v double precision, pattern text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s text[] := jet_format_sections(pattern);
BEGIN
  IF v = 'NaN'::double precision OR v IN ('Infinity'::double precision, '-Infinity'::double precision) THEN
    RETURN jet_cstr(v);
  END IF;
  IF v < 0 AND array_length(s, 1) >= 2 AND s[2] <> '' THEN RETURN jet_format_magnitude(-v, s[2], false); END IF;
  IF v = 0 AND array_length(s, 1) >= 3 AND s[3] <> '' THEN RETURN jet_format_magnitude(0, s[3], false); END IF;
  RETURN jet_format_magnitude(abs(v), s[1], v < 0);
END $$;

-- A date as the system shows it: "M/d/yyyy", with " HH:MM:SS" when the
-- time is not midnight; a time alone (on 30 Dec 1899) as "HH:MM:SS".
CREATE OR REPLACE FUNCTION jet_shown(v timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN v::date = date '1899-12-30' AND v::time <> time '00:00' THEN to_char(v, 'HH24:MI:SS')
              WHEN v::time = time '00:00' THEN to_char(v, 'FMMM/FMDD/YYYY')
              ELSE to_char(v, 'FMMM/FMDD/YYYY HH24:MI:SS') END $$;

CREATE OR REPLACE FUNCTION jet_pad(v integer, count integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN count >= 2 THEN lpad(v::text, greatest(2, length(v::text)), '0') ELSE v::text END $$;

-- One section of a date pattern applied to a date.
CREATE OR REPLACE FUNCTION jet_format_date(v timestamp, section text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s text COLLATE "C" := section;
  n integer := length(section);
  kinds text[] := '{}';
  counts integer[] := '{}';
  texts text[] := '{}';
  i integer := 1;
  j integer;
  c text COLLATE "C";
  lc text COLLATE "C";
  kind text;
  cnt integer;
  p integer;
  minute boolean;
  twelve boolean;
  out text := '';
  h integer;
  marker text;
  months text[] := ARRAY['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October',
                         'November', 'December'];
  days text[] := ARRAY['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
  wd integer := extract(dow FROM v)::integer + 1; -- Sunday 1 .. Saturday 7
  mo integer := extract(month FROM v)::integer;
  dy integer := extract(day FROM v)::integer;
  yr integer := extract(year FROM v)::integer;
BEGIN
  WHILE i <= n LOOP
    c := substr(s, i, 1);
    lc := lower(c);
    IF c = '"' THEN
      j := strpos(substr(s, i + 1), '"');
      j := CASE WHEN j = 0 THEN n + 1 ELSE i + j END;
      kinds := kinds || 'lit'::text;
      counts := counts || 1;
      texts := texts || substr(s, i + 1, j - i - 1)::text;
      i := j + 1;
    ELSIF c = '\' AND i < n THEN
      kinds := kinds || 'lit'::text;
      counts := counts || 1;
      texts := texts || substr(s, i + 1, 1)::text;
      i := i + 2;
    ELSIF upper(substr(s, i, 5)) = 'AM/PM' THEN
      kinds := kinds || 'ampm'::text;
      counts := counts || 1;
      texts := texts || substr(s, i, 5)::text;
      i := i + 5;
    ELSIF upper(substr(s, i, 3)) = 'A/P' THEN
      kinds := kinds || 'ampm'::text;
      counts := counts || 1;
      texts := texts || substr(s, i, 3)::text;
      i := i + 3;
    ELSIF upper(substr(s, i, 4)) = 'AMPM' THEN
      kinds := kinds || 'ampm'::text;
      counts := counts || 1;
      texts := texts || 'AM/PM'::text;
      i := i + 4;
    ELSIF strpos('dmyhnswqct', lc) > 0 THEN
      j := i;
      WHILE j <= n AND lower(substr(s, j, 1)) = lc LOOP j := j + 1; END LOOP;
      kind := CASE lc
        WHEN 'd' THEN CASE WHEN j - i >= 6 THEN 'longdate' WHEN j - i = 5 THEN 'shortdate' ELSE 'day' END
        WHEN 'm' THEN CASE WHEN j - i >= 3 THEN 'month' ELSE 'm?' END
        WHEN 'y' THEN 'year' WHEN 'h' THEN 'hour' WHEN 'n' THEN 'minute' WHEN 's' THEN 'second'
        WHEN 'w' THEN 'weekday' WHEN 'q' THEN 'quarter' WHEN 'c' THEN 'general'
        ELSE CASE WHEN j - i >= 5 THEN 'longtime' ELSE 'lit' END END;
      kinds := kinds || kind;
      counts := counts || (j - i);
      texts := texts || CASE WHEN kind = 'lit' THEN substr(s, i, j - i) ELSE '' END;
      i := j;
    ELSE
      kinds := kinds || 'lit'::text;
      counts := counts || 1;
      texts := texts || c::text;
      i := i + 1;
    END IF;
  END LOOP;
  cnt := coalesce(array_length(kinds, 1), 0);
  -- "m" and "mm" are minutes right after an hour or right before seconds.
  FOR k IN 1..cnt LOOP
    IF kinds[k] = 'm?' THEN
      minute := false;
      p := k - 1;
      WHILE p >= 1 AND kinds[p] = 'lit' LOOP p := p - 1; END LOOP;
      IF p >= 1 THEN minute := kinds[p] = 'hour'; END IF;
      IF NOT minute THEN
        p := k + 1;
        WHILE p <= cnt AND kinds[p] = 'lit' LOOP p := p + 1; END LOOP;
        IF p <= cnt THEN minute := kinds[p] = 'second'; END IF;
      END IF;
      kinds[k] := CASE WHEN minute THEN 'minute' ELSE 'month' END;
    END IF;
  END LOOP;
  twelve := 'ampm' = ANY (kinds);
  FOR k IN 1..cnt LOOP
    out := out || CASE kinds[k]
      WHEN 'day' THEN CASE WHEN counts[k] >= 4 THEN days[wd] WHEN counts[k] = 3 THEN left(days[wd], 3) ELSE jet_pad(dy, counts[k]) END
      WHEN 'month' THEN CASE WHEN counts[k] >= 4 THEN months[mo] WHEN counts[k] = 3 THEN left(months[mo], 3)
                             ELSE jet_pad(mo, counts[k]) END
      WHEN 'year' THEN CASE WHEN counts[k] >= 4 THEN yr::text WHEN counts[k] >= 2 THEN lpad((yr % 100)::text, 2, '0')
                            ELSE extract(doy FROM v)::integer::text END
      WHEN 'hour' THEN jet_pad(CASE WHEN NOT twelve THEN extract(hour FROM v)::integer
                                    WHEN extract(hour FROM v)::integer % 12 = 0 THEN 12
                                    ELSE extract(hour FROM v)::integer % 12 END, counts[k])
      WHEN 'minute' THEN jet_pad(extract(minute FROM v)::integer, counts[k])
      WHEN 'second' THEN jet_pad(floor(extract(second FROM v))::integer, counts[k])
      WHEN 'weekday' THEN CASE WHEN counts[k] >= 2
                               THEN ((extract(doy FROM v)::integer - 1 + extract(dow FROM make_date(yr, 1, 1))::integer) / 7 + 1)::text
                               ELSE wd::text END
      WHEN 'quarter' THEN ((mo - 1) / 3 + 1)::text
      WHEN 'ampm' THEN (SELECT CASE WHEN substr(texts[k], 1, 1) = upper(substr(texts[k], 1, 1)) THEN m ELSE lower(m) END
                        FROM (SELECT CASE WHEN length(texts[k]) = 3 THEN CASE WHEN extract(hour FROM v) >= 12 THEN 'P' ELSE 'A' END
                                          ELSE CASE WHEN extract(hour FROM v) >= 12 THEN 'PM' ELSE 'AM' END END AS m) AS x)
      WHEN 'shortdate' THEN to_char(v, 'FMMM/FMDD/YYYY')
      WHEN 'longdate' THEN days[wd] || ', ' || months[mo] || ' ' || dy || ', ' || yr
      WHEN 'general' THEN jet_shown(v)
      WHEN 'longtime' THEN to_char(v, 'HH24:MI:SS')
      ELSE texts[k] END;
  END LOOP;
  RETURN out;
END $$;

-- A named pattern as the pattern it stands for (the names that format by
-- a kind of their own are left as they are).
CREATE OR REPLACE FUNCTION jet_format_named(pattern text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE lower(btrim(pattern COLLATE "C"))
              WHEN 'fixed' THEN '0.00' WHEN 'standard' THEN '#,##0.00' WHEN 'percent' THEN '0.00%'
              WHEN 'long date' THEN 'dddddd' WHEN 'medium date' THEN 'dd-mmm-yy' WHEN 'short date' THEN 'ddddd'
              WHEN 'long time' THEN 'hh:nn:ss' WHEN 'medium time' THEN 'hh:nn AM/PM' WHEN 'short time' THEN 'hh:nn'
              ELSE pattern END $$;

CREATE OR REPLACE FUNCTION jet_format(v double precision, pattern text DEFAULT NULL) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p text := coalesce(pattern, '');
  named text := lower(btrim(coalesce(pattern, '') COLLATE "C"));
  d timestamp;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF p = '' OR named = 'general number' THEN RETURN jet_cstr(v); END IF;
  IF named = 'yes/no' THEN RETURN CASE WHEN v <> 0 THEN 'Yes' ELSE 'No' END; END IF;
  IF named = 'true/false' THEN RETURN CASE WHEN v <> 0 THEN 'True' ELSE 'False' END; END IF;
  IF named = 'on/off' THEN RETURN CASE WHEN v <> 0 THEN 'On' ELSE 'Off' END; END IF;
  p := jet_format_named(p);
  IF named <> 'general date' AND jet_format_kind(p) = 'number' THEN RETURN jet_format_number(v, p); END IF;
  IF named = 'general date' OR jet_format_kind(p) = 'date' THEN
    IF abs(v) > 3e6 OR v = 'NaN'::double precision THEN RETURN jet_cstr(v); END IF;
    d := jet_cdate(v);
    IF extract(year FROM d) < 100 OR extract(year FROM d) > 9999 THEN RETURN jet_cstr(v); END IF;
    IF named = 'general date' THEN RETURN jet_shown(d); END IF;
    RETURN jet_format_date(d, (jet_format_sections(p))[1]);
  END IF;
  RETURN jet_format_literal((jet_format_sections(p))[1]);
END $$;

-- Dates are kept in the files as their stored text, which number patterns
-- and the yes/no names give back as it stands.
CREATE OR REPLACE FUNCTION jet_format(v timestamp, pattern text DEFAULT NULL) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p text := coalesce(pattern, '');
  named text := lower(btrim(coalesce(pattern, '') COLLATE "C"));
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF p = '' OR named = 'general date' THEN RETURN jet_shown(v); END IF;
  IF named IN ('general number', 'yes/no', 'true/false', 'on/off') THEN RETURN jet_cstr(v); END IF;
  p := jet_format_named(p);
  IF jet_format_kind(p) = 'number' THEN RETURN jet_cstr(v); END IF;
  IF jet_format_kind(p) = 'date' THEN RETURN jet_format_date(v, (jet_format_sections(p))[1]); END IF;
  RETURN jet_format_literal((jet_format_sections(p))[1]);
END $$;

CREATE OR REPLACE FUNCTION jet_format(v text, pattern text DEFAULT NULL) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p text := coalesce(pattern, '');
  named text := lower(btrim(coalesce(pattern, '') COLLATE "C"));
  numeric_ boolean := btrim(v COLLATE "C") ~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eEdD][-+]?[0-9]+)?$';
  d timestamp;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF p = '' THEN RETURN coalesce(jet_shown(jet_text_date(v)), v); END IF;
  IF named IN ('general number', 'yes/no', 'true/false', 'on/off') OR jet_format_kind(jet_format_named(p)) = 'number' THEN
    IF numeric_ THEN RETURN jet_format(jet_number(v, 'Format'), pattern); END IF;
    RETURN v;
  END IF;
  IF named = 'general date' OR jet_format_kind(jet_format_named(p)) = 'date' THEN
    d := coalesce(jet_text_date(v), CASE WHEN numeric_ THEN jet_cdate(jet_number(v, 'Format')) END);
    IF d IS NULL THEN RETURN v; END IF;
    RETURN jet_format(d, pattern);
  END IF;
  RETURN jet_format_literal((jet_format_sections(jet_format_named(p)))[1]);
END $$;

-- Like with the dialect's patterns (* or % any run, ? or _ one character,
-- # one digit, [list], [!list]), without regard to case.
-- (Worked out under a collation of its own: regular expressions do not take
-- the case-blind one.)
-- The pattern as a regular expression, worked out once for a statement
-- whose pattern is a value of its own (jet_like is taken into the
-- statement, where the server works out what is constant before it runs).
CREATE OR REPLACE FUNCTION jet_like_pattern(pattern text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  re text := '^';
  i integer := 1;
  c text;
  inList boolean := false;
BEGIN
  WHILE i <= length(pattern) LOOP
    c := substr(pattern, i, 1);
    IF inList THEN
      IF c = ']' THEN inList := false; re := re || ']';
      ELSIF c = '\' THEN re := re || '\\';
      ELSE re := re || c; END IF;
    ELSIF c = '*' OR c = '%' THEN re := re || '.*';
    ELSIF c = '?' OR c = '_' THEN re := re || '.';
    ELSIF c = '#' THEN re := re || '[0-9]';
    ELSIF c = '[' THEN
      inList := true; re := re || '[';
      IF substr(pattern, i + 1, 1) = '!' THEN re := re || '^'; i := i + 1; END IF;
    ELSIF c ~ '[A-Za-z0-9 ]' THEN re := re || c;
    ELSE re := re || '\' || c;
    END IF;
    i := i + 1;
  END LOOP;
  IF inList THEN
    RAISE EXCEPTION 'Invalid pattern in Like: ''%''', pattern USING ERRCODE = '22025';
  END IF;
  RETURN re || '$';
END $$;
CREATE OR REPLACE FUNCTION jet_like(s text, pattern text) RETURNS boolean LANGUAGE sql IMMUTABLE AS
$$ SELECT (s COLLATE "C") ~* jet_like_pattern(pattern COLLATE "C") $$;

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

// Builds the script's text afresh on each call and runs nothing; the caller must execute it on a
// session whose current schema is to own the functions. The raw literal passes backslashes and
// quotes through unchanged, so the script must not contain its closing delimiter. Bodies between
// $$ marks hold semicolons of their own, so cutting the text at semicolons would break them.
// Changing a function's result type takes more than editing it, as CREATE OR REPLACE refuses that:
// its old signature and type must join the drop list at the top. Rounding example: jet_even(2.5)
// is 2 * round(1.25) = 2, and jet_even(3.5) is 2 * round(1.75) = 4.
QString ServerFunctionsScript() { return QString::fromUtf8(kScript); }

} // namespace Db
