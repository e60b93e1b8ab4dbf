-- Saved queries of the main database, as views in plain SQLite SQL so that
-- any SQLite tool can read them. Their column names are what the program's
-- statements name; qualified names such as Booking.BookingID in a filter on
-- a view are mapped to these columns by the program's SQL translator.

-- One row per booking with its payments: TDiscount and Tpaid are the sums
-- over the booking's receipts (0 without receipts), so Balance equals Amount
-- for a booking without receipts. The sums are taken per booking through
-- the receipts' index on BookingID, so that a filter on the booking (its id,
-- its date) reads only that booking's receipts, not all of them.
CREATE VIEW RptPatientLedger AS
SELECT b.*,
       IFNULL((SELECT SUM(IFNULL(r.DiscountAmount, 0)) FROM Receipt AS r WHERE r.BookingID = b.BookingID), 0)
         AS TDiscount,
       b.Amount
         - IFNULL((SELECT SUM(IFNULL(r.DiscountAmount, 0)) FROM Receipt AS r WHERE r.BookingID = b.BookingID), 0)
         AS Net,
       IFNULL((SELECT SUM(IFNULL(r.paid, 0)) FROM Receipt AS r WHERE r.BookingID = b.BookingID), 0) AS Tpaid,
       b.Amount
         - IFNULL((SELECT SUM(IFNULL(r.paid, 0)) FROM Receipt AS r WHERE r.BookingID = b.BookingID), 0)
         - IFNULL((SELECT SUM(IFNULL(r.DiscountAmount, 0)) FROM Receipt AS r WHERE r.BookingID = b.BookingID), 0)
         AS Balance,
       (SELECT MAX(r.DiscountBy) FROM Receipt AS r WHERE r.BookingID = b.BookingID) AS DiscountBy
FROM Booking AS b;

-- The rows of the patient result report: one per filled result line of a
-- booking (a line whose value is a single blank is left out), with the
-- booked test, its group, the booking, its doctor, its ledger, its centre
-- and the laboratory. A booking without entered results yields no row.
-- A line of a profile member carries the member's TestID and the profile's
-- in TestProfileTestID; its booked item is the profile's (0 or Null there
-- means the test was booked by itself).
CREATE VIEW rpttestresult AS
SELECT tr.BookingID AS BookingID,
       bi.ItemOrder AS BookingItemOrder,
       tr.TestID AS TestID,
       tr.ItemOrder AS ItemOrder,
       tg.GroupName AS GroupName,
       tg.GroupSNo AS GroupSNo,
       t.TestCode AS TestCode,
       t.TestName AS TestName,
       t.TestInitial AS TestInitial,
       tr.Item AS Item,
       tr.Unit AS Unit,
       tr.Normal AS Normal,
       tr.TestValue AS TestValue,
       tr.TestValueDesc AS TestValueDesc,
       tr.Result AS Result,
       tr.RefValue AS RefValue,
       tr.TestProfileTestID AS TestProfileTestID,
       b.Ccode AS Ccode,
       b.BookingCode AS BookingCode,
       b.Dated AS Dated,
       b.Prefix AS Prefix,
       b.Patient AS Patient,
       b.Sex AS Sex,
       b.CareOf AS CareOf,
       b.AgeDay AS AgeDay,
       b.AgeMonth AS AgeMonth,
       b.AgeYear AS AgeYear,
       b.DoctorCode AS DoctorCode,
       b.Doctor AS Doctor,
       b.DoctorID AS DoctorID,
       b.Sample AS Sample,
       b.SampleBy AS SampleBy,
       b.CentreCode AS CentreCode,
       b.Amount AS Amount,
       b.Remark AS Remark,
       b.RegNo AS RegNo,
       b.Diagnose AS Diagnose,
       b.BookingType AS BookingType,
       b.CRNo AS CRNo,
       b.CollCharges AS CollCharges,
       b.AddtoReg AS AddtoReg,
       d.Desgn AS Desgn,
       d.Initial AS Initial,
       bi.DelivaryDate AS DelivaryDate,
       bi.IsPrinted AS IsPrinted,
       l.Balance AS Balance,
       t.ResultPass AS ResultPass,
       t.PrintRefValue AS PrintRefValue,
       c.CentreName AS CentreName,
       c.Add1 AS Add1,
       c.Add2 AS Add2,
       c.Add3 AS Add3,
       c.Phone1 AS Phone1,
       c.Phone2 AS Phone2,
       c.Phone3 AS Phone3,
       c.Signature1 AS Signature1,
       c.Signature2 AS Signature2,
       c.Signature3 AS Signature3,
       c.Signature1Desc AS Signature1Desc,
       c.Signature2Desc AS Signature2Desc,
       c.Signature3Desc AS Signature3Desc,
       o.Owner AS Owner,
       o.OwnDegree AS OwnDegree,
       o.OwnDegree2 AS OwnDegree2,
       o.OwnAdd1 AS OwnAdd1,
       o.OwnAdd2 AS OwnAdd2,
       o.OwnAdd3 AS OwnAdd3,
       o.OwnAdd4 AS OwnAdd4,
       o.OwnAdd5 AS OwnAdd5,
       o.OwnAdd6 AS OwnAdd6,
       o.OwnAdd7 AS OwnAdd7,
       o.OwnTimings AS OwnTimings,
       o.OwnPhone1 AS OwnPhone1,
       o.OwnPhone2 AS OwnPhone2,
       o.OwnPhone3 AS OwnPhone3,
       o.OwnPhone4 AS OwnPhone4,
       o.OwnMobile AS OwnMobile,
       o.OwnFax AS OwnFax,
       o.OwnEMail AS OwnEMail,
       o.FirmName AS FirmName
FROM TestResult AS tr
JOIN Booking AS b ON b.BookingID = tr.BookingID
JOIN BookingItem AS bi ON bi.BookingID = tr.BookingID
  AND bi.TestID = CASE WHEN IFNULL(tr.TestProfileTestID, 0) <> 0 THEN tr.TestProfileTestID ELSE tr.TestID END
JOIN Test AS t ON t.TestID = tr.TestID
LEFT JOIN TestGroup AS tg ON tg.GroupID = t.GroupID
LEFT JOIN Doctor AS d ON d.DoctorID = b.DoctorID
JOIN RptPatientLedger AS l ON l.BookingID = b.BookingID
LEFT JOIN Centre AS c ON c.CentreCode = b.CentreCode
LEFT JOIN Owner AS o ON o.CCode = b.Ccode
WHERE tr.IsFill = 1 AND IFNULL(tr.TestValue, '') <> ' ';

-- Culture result lines: every stored line of a booking's culture sheet.
CREATE VIEW RptTestResultCul AS
SELECT tr.BookingID AS BookingID,
       tr.TestID AS TestID,
       tr.ItemOrder AS ItemOrder,
       t.TestCode AS TestCode,
       t.TestName AS TestName,
       tr.Item AS Item,
       tr.TestValue AS TestValue,
       tr.TestValueDesc AS TestValueDesc,
       tr.Unit AS Unit,
       tr.Normal AS Normal,
       tr.Result AS Result,
       b.Ccode AS Ccode,
       b.BookingCode AS BookingCode,
       b.Dated AS Dated,
       b.Prefix AS Prefix,
       b.Patient AS Patient,
       b.Sex AS Sex,
       b.AgeDay AS AgeDay,
       b.AgeMonth AS AgeMonth,
       b.AgeYear AS AgeYear,
       b.Doctor AS Doctor,
       b.Sample AS Sample,
       b.CentreCode AS CentreCode,
       b.RegNo AS RegNo,
       b.Remark AS Remark,
       d.Desgn AS Desgn,
       d.Initial AS Initial,
       bi.DelivaryDate AS DelivaryDate,
       c.CentreName AS CentreName,
       o.Owner AS Owner,
       o.OwnDegree AS OwnDegree,
       o.OwnAdd1 AS OwnAdd1,
       o.OwnAdd2 AS OwnAdd2,
       o.OwnPhone1 AS OwnPhone1,
       o.FirmName AS FirmName
FROM TestResult AS tr
JOIN Booking AS b ON b.BookingID = tr.BookingID
LEFT JOIN BookingItem AS bi ON bi.BookingID = tr.BookingID
  AND bi.TestID = CASE WHEN IFNULL(tr.TestProfileTestID, 0) <> 0 THEN tr.TestProfileTestID ELSE tr.TestID END
JOIN Test AS t ON t.TestID = tr.TestID
LEFT JOIN Doctor AS d ON d.DoctorID = b.DoctorID
LEFT JOIN Centre AS c ON c.CentreCode = b.CentreCode
LEFT JOIN Owner AS o ON o.CCode = b.Ccode
WHERE tr.IsFill = 1;

-- Bill lines with the bill header and the laboratory.
CREATE VIEW RptBill AS
SELECT bl.Ccode AS Ccode,
       bl.BookingID AS BookingID,
       bl.BookingCode AS BookingCode,
       bl.Dated AS Dated,
       bl.Prefix AS Prefix,
       bl.Patient AS Patient,
       bl.Sex AS Sex,
       bl.AgeDay AS AgeDay,
       bl.AgeMonth AS AgeMonth,
       bl.AgeYear AS AgeYear,
       bl.DoctorCode AS DoctorCode,
       bl.Doctor AS Doctor,
       bl.Sample AS Sample,
       bl.CentreCode AS CentreCode,
       bl.RegNo AS RegNo,
       bl.CRNo AS CRNo,
       bl.Amount AS Amount,
       bl.Discount AS Discount,
       bl.Advance AS Advance,
       bl.Net AS Net,
       bl.BillNo AS BillNo,
       bl.locked AS locked,
       bi.ItemOrder AS ItemOrder,
       bi.TestID AS TestID,
       bi.TestCode AS TestCode,
       t.TestName AS TestName,
       bi.DelivaryDate AS DelivaryDate,
       bi.Rate AS Rate,
       c.CentreName AS CentreName,
       o.Owner AS Owner,
       o.OwnAdd1 AS OwnAdd1,
       o.OwnAdd2 AS OwnAdd2,
       o.OwnPhone1 AS OwnPhone1,
       o.FirmName AS FirmName
FROM Bill AS bl
JOIN BillItem AS bi ON bi.BookingID = bl.BookingID
LEFT JOIN Test AS t ON t.TestID = bi.TestID
LEFT JOIN Centre AS c ON c.CentreCode = bl.CentreCode
LEFT JOIN Owner AS o ON o.CCode = bl.Ccode;

-- One row per receipt with its booking and the laboratory.
CREATE VIEW rptReceipt AS
SELECT r.ReceiptCode AS ReceiptCode,
       r.BookingID AS BookingID,
       r.Dated AS Dated,
       r.BookingDate AS BookingDate,
       r.BookingCode AS BookingCode,
       r.DiscountPercent AS DiscountPercent,
       r.DiscountAmount AS DiscountAmount,
       r.DiscountBy AS DiscountBy,
       r.OtherCharge AS OtherCharge,
       r.paid AS paid,
       r.ExtraPaid AS ExtraPaid,
       r.IsCancel AS IsCancel,
       r.Remark AS Remark,
       r.Narration AS Narration,
       b.Prefix AS Prefix,
       b.Patient AS Patient,
       b.Sex AS Sex,
       b.AgeYear AS AgeYear,
       b.Doctor AS Doctor,
       b.CentreCode AS CentreCode,
       b.RegNo AS RegNo,
       b.Amount AS Amount,
       pt.Tests AS Tests,
       l.TDiscount AS TDiscount,
       l.Tpaid AS Tpaid,
       l.Balance AS Balance,
       o.Owner AS Owner,
       o.OwnAdd1 AS OwnAdd1,
       o.OwnAdd2 AS OwnAdd2,
       o.OwnPhone1 AS OwnPhone1,
       o.FirmName AS FirmName
FROM Receipt AS r
LEFT JOIN Booking AS b ON b.BookingID = r.BookingID
LEFT JOIN PatientTest AS pt ON pt.BookingID = r.BookingID
LEFT JOIN RptPatientLedger AS l ON l.BookingID = r.BookingID
LEFT JOIN Owner AS o ON o.CCode = b.Ccode;

CREATE VIEW BrowseDoctorlist AS
SELECT DoctorID, DoctorCode, Doctor, Desgn, Location, Phone1, Mobile
FROM Doctor
ORDER BY Doctor;

CREATE VIEW BrowseTestList AS
SELECT t.TestID AS TestID, t.TestCode AS TestCode, t.TestName AS TestName,
       t.TestInitial AS TestInitial, t.Rate AS Rate, tg.GroupName AS GroupName
FROM Test AS t
LEFT JOIN TestGroup AS tg ON tg.GroupID = t.GroupID
ORDER BY t.TestCode;

-- Bulk edit of tests: code, name (read-only), initial, rate, group name
-- (read-only), report days; changes go back into Test.
CREATE VIEW rptReviseTest AS
SELECT t.TestCode AS TestCode, t.TestName AS TestName, t.TestInitial AS TestInitial,
       t.Rate AS Rate, tg.GroupName AS GroupName, t.ReportDays AS ReportDays
FROM Test AS t
LEFT JOIN TestGroup AS tg ON tg.GroupID = t.GroupID
ORDER BY t.TestCode;

CREATE TRIGGER rptReviseTestUpdate INSTEAD OF UPDATE ON rptReviseTest
BEGIN
  UPDATE Test
     SET TestCode = NEW.TestCode,
         TestInitial = NEW.TestInitial,
         Rate = NEW.Rate,
         ReportDays = NEW.ReportDays
   WHERE TestCode IS OLD.TestCode AND TestName IS OLD.TestName;
END;

-- Bulk edit of doctors' codes: the code first, the doctor's details after
-- it, DoctorID last as the row's key; changes go back into Doctor.
CREATE VIEW RptReviseDoctor AS
SELECT DoctorCode, Doctor, Desgn, Location, Add1, Mobile, DoctorID
FROM Doctor;

CREATE TRIGGER RptReviseDoctorUpdate INSTEAD OF UPDATE ON RptReviseDoctor
BEGIN
  UPDATE Doctor
     SET DoctorCode = NEW.DoctorCode,
         Doctor = NEW.Doctor,
         Desgn = NEW.Desgn,
         Location = NEW.Location,
         Add1 = NEW.Add1,
         Mobile = NEW.Mobile
   WHERE DoctorID IS OLD.DoctorID;
END;

-- Stock of each product: received through stock-in, issued through
-- stock-out (both keyed by product name).
CREATE VIEW rptProductstatus AS
SELECT p.ProductCode AS ProductCode,
       p.ProductName AS ProductName,
       p.Unit AS Unit,
       IFNULL((SELECT SUM(i.Qty) FROM ProductIn AS i WHERE i.ProductName = p.ProductName), 0) AS InQty,
       IFNULL((SELECT SUM(o.Qty) FROM ProductOut AS o WHERE o.ProductName = p.ProductName), 0) AS OutQty,
       IFNULL((SELECT SUM(i.Qty) FROM ProductIn AS i WHERE i.ProductName = p.ProductName), 0)
         - IFNULL((SELECT SUM(o.Qty) FROM ProductOut AS o WHERE o.ProductName = p.ProductName), 0) AS Balance
FROM Product AS p;

-- Stock of each product by vouchers: quantity type 1 is received, any
-- other is issued.
CREATE VIEW RptChemicalStock AS
SELECT p.ProductCode AS ProductCode,
       p.ProductName AS ProductName,
       p.Unit AS Unit,
       IFNULL(SUM(CASE WHEN tp.QtyType = 1 THEN tp.Qty ELSE 0 END), 0) AS Received,
       IFNULL(SUM(CASE WHEN tp.QtyType = 1 THEN 0 ELSE tp.Qty END), 0) AS Issued,
       IFNULL(SUM(CASE WHEN tp.QtyType = 1 THEN tp.Qty ELSE -tp.Qty END), 0) AS Stock
FROM Product AS p
LEFT JOIN TrnProduct AS tp ON tp.ProductCode = p.ProductCode
GROUP BY p.ProductCode, p.ProductName, p.Unit;

CREATE VIEW RptTestwiseChemical AS
SELECT t.TestCode AS TestCode, t.TestName AS TestName,
       tp.ProductCode AS ProductCode, p.ProductName AS ProductName,
       tp.Qty AS Qty, p.Unit AS Unit
FROM TestProduct AS tp
JOIN Test AS t ON t.TestID = tp.TestID
LEFT JOIN Product AS p ON p.ProductCode = tp.ProductCode;

-- Booked tests counted and summed per booking date.
CREATE VIEW RptTestAccountDatewise AS
SELECT b.Dated AS Dated, bi.TestCode AS TestCode, t.TestName AS TestName,
       COUNT(bi.TestCode) AS Times, SUM(bi.Rate) AS Amount
FROM Booking AS b
JOIN BookingItem AS bi ON bi.BookingID = b.BookingID
JOIN Test AS t ON t.TestID = bi.TestID
GROUP BY b.Dated, bi.TestCode, t.TestName;

-- The day's collection: bookings, amounts and payments per booking date.
CREATE VIEW rptmonthsummery AS
SELECT l.Dated AS Dated,
       COUNT(l.BookingID) AS Patients,
       SUM(l.Amount) AS Amount,
       SUM(l.TDiscount) AS Discount,
       SUM(l.Net) AS Net,
       SUM(l.Tpaid) AS Paid,
       SUM(l.Balance) AS Balance,
       o.FirmName AS FirmName
FROM RptPatientLedger AS l
LEFT JOIN Owner AS o ON o.CCode = l.Ccode
GROUP BY l.Dated, o.FirmName;

CREATE VIEW RptMonthSummaryWardBed AS
SELECT b.BookingType AS BookingType, b.CentreCode AS CentreCode, b.Dated AS Dated,
       COUNT(b.BookingID) AS Patients, SUM(b.Amount) AS Amount
FROM Booking AS b
GROUP BY b.BookingType, b.CentreCode, b.Dated;

CREATE VIEW RptMonthSummary AS
SELECT tg.GroupName AS GroupName, b.CentreCode AS CentreCode, b.Dated AS Dated,
       COUNT(bi.TestID) AS Times, SUM(bi.Rate) AS Amount
FROM Booking AS b
JOIN BookingItem AS bi ON bi.BookingID = b.BookingID
JOIN Test AS t ON t.TestID = bi.TestID
LEFT JOIN TestGroup AS tg ON tg.GroupID = t.GroupID
GROUP BY tg.GroupName, b.CentreCode, b.Dated;

CREATE VIEW RptCentreWiseTestAccount AS
SELECT b.CentreCode AS CentreCode, c.CentreName AS CentreName, b.Dated AS Dated,
       bi.TestCode AS TestCode, t.TestName AS TestName,
       COUNT(bi.TestCode) AS Times, SUM(bi.Rate) AS Amount
FROM Booking AS b
JOIN BookingItem AS bi ON bi.BookingID = b.BookingID
JOIN Test AS t ON t.TestID = bi.TestID
LEFT JOIN Centre AS c ON c.CentreCode = b.CentreCode
GROUP BY b.CentreCode, c.CentreName, b.Dated, bi.TestCode, t.TestName;
