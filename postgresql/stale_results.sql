-- Warns of each object that stores what the functions gave before the
-- update, with how to rebuild it, in the order to: the end of every update
-- script that changes results. An update over several versions runs their
-- scripts in one transaction, and warns once.
DO $$
DECLARE
  stale record;
BEGIN
  IF current_setting('ambrelon.stale_results_named', true) = 'on' THEN
    RETURN;
  END IF;
  PERFORM set_config('ambrelon.stale_results_named', 'on', true);
  FOR stale IN
    WITH functions AS (
      SELECT objid FROM pg_depend
      WHERE classid = 'pg_proc'::regclass AND refclassid = 'pg_extension'::regclass AND deptype = 'e'
        AND refobjid = (SELECT oid FROM pg_extension WHERE extname = 'ambrelon')
    ), uses AS (
      SELECT DISTINCT classid, objid FROM pg_depend
      WHERE refclassid = 'pg_proc'::regclass AND refobjid IN (SELECT objid FROM functions)
    )
    SELECT 1 AS step, format('index %s', i.oid::regclass) AS what,
           format('REINDEX INDEX %s;', i.oid::regclass) AS remedy
      FROM uses JOIN pg_class i ON uses.classid = 'pg_class'::regclass AND i.oid = uses.objid
      WHERE i.relkind IN ('i', 'I')
    UNION ALL
    SELECT 2, format('CHECK %I on %s', c.conname, c.conrelid::regclass),
           -- A CHECK is checked on writes only: added again, it checks every row.
           format('ALTER TABLE %s DROP CONSTRAINT %I, ADD CONSTRAINT %I %s;',
                  c.conrelid::regclass, c.conname, c.conname, pg_get_constraintdef(c.oid))
      FROM uses JOIN pg_constraint c ON uses.classid = 'pg_constraint'::regclass AND c.oid = uses.objid
      WHERE c.contype = 'c'
    UNION ALL
    SELECT 3, format('generated column %s.%I', a.attrelid::regclass, a.attname),
           CASE WHEN made_of.attname IS NULL THEN 'drop the column and add it again'
                ELSE format('UPDATE %s SET %I = %I;', a.attrelid::regclass, made_of.attname, made_of.attname) END
      FROM uses JOIN pg_attrdef d ON uses.classid = 'pg_attrdef'::regclass AND d.oid = uses.objid
      JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum AND a.attgenerated = 's'
      -- An update computes a generated column again only when it sets a
      -- column the generated one is made of: SET ... = DEFAULT does not.
      LEFT JOIN LATERAL (
        SELECT c.attname FROM pg_depend p JOIN pg_attribute c ON c.attrelid = p.refobjid AND c.attnum = p.refobjsubid
        WHERE p.classid = 'pg_attrdef'::regclass AND p.objid = d.oid AND p.refclassid = 'pg_class'::regclass
          AND p.refobjsubid > 0
        ORDER BY c.attnum LIMIT 1) made_of ON true
    UNION ALL
    SELECT 4, format('materialized view %s', r.ev_class::regclass),
           format('REFRESH MATERIALIZED VIEW %s;', r.ev_class::regclass)
      FROM uses JOIN pg_rewrite r ON uses.classid = 'pg_rewrite'::regclass AND r.oid = uses.objid
      JOIN pg_class m ON m.oid = r.ev_class AND m.relkind = 'm'
    ORDER BY step, what
  LOOP
    RAISE WARNING '% holds what ambrelon''s functions gave before this update', stale.what USING HINT = stale.remedy;
  END LOOP;
END
$$;
